#!/usr/bin/env python3
"""Writes the tiny valid and broken wave files that seed fuzz_waveload."""
import os
import struct

HERE = os.path.dirname(os.path.abspath(__file__))


def wav(rate, channels, bits, data, fmt_tag=1, claimed=None, extra_chunks=b"",
        block=None, fmt_extra=b""):
    size = len(data) if claimed is None else claimed
    block = channels * bits // 8 if block is None else block
    fmt = struct.pack("<HHIIHH", fmt_tag, channels, rate, rate * max(block, 1), block, bits)
    fmt += fmt_extra
    body = b"WAVE" + b"fmt " + struct.pack("<I", len(fmt)) + fmt + extra_chunks
    body += b"data" + struct.pack("<I", size) + data
    return b"RIFF" + struct.pack("<I", len(body)) + body


def pcm16(values):
    return b"".join(struct.pack("<h", v) for v in values)


SEEDS = {
    "stereo16_44100.wav": wav(44100, 2, 16, pcm16([0, 0, 1000, -1000, 32767, -32768])),
    "mono8_22050.wav": wav(22050, 1, 8, bytes([128, 200, 56, 128] * 4)),
    "mono16_11025.wav": wav(11025, 1, 16, pcm16([100, -100, 2000, -2000])),
    "float32_48000.wav": wav(48000, 1, 32, struct.pack("<4f", 0.0, 0.5, -0.5, 1.0), fmt_tag=3),
    "with_list_chunk.wav": wav(44100, 2, 16, pcm16([1, 2, 3, 4]),
                               extra_chunks=b"LIST" + struct.pack("<I", 4) + b"INFO"),
    "header_only.wav": wav(44100, 2, 16, b"", claimed=64),
    "half_data.wav": wav(44100, 2, 16, pcm16([5] * 8), claimed=32),
    "zero_channels.wav": wav(44100, 0, 16, pcm16([1, 2])),
    "odd_block.wav": wav(44100, 2, 16, pcm16([1, 2, 3]) + b"\x01"),
    "garbage.wav": b"not a wave file at all",
    "mulaw_8000.wav": wav(8000, 1, 8, bytes([0xFF, 0x80, 0x00, 0x7F]), fmt_tag=7),
    "alaw_8000.wav": wav(8000, 1, 8, bytes([0xD5, 0x55, 0x2A, 0xAA]), fmt_tag=6),
    # IMA ADPCM: one 36-byte mono block of 65 samples, with its fact chunk.
    "ima_adpcm_8000.wav": wav(8000, 1, 4, struct.pack("<hBB", 0, 0, 0) + bytes(range(32)),
                              fmt_tag=0x11, block=36, fmt_extra=struct.pack("<HH", 2, 65),
                              extra_chunks=b"fact" + struct.pack("<II", 4, 65)),
}

for name, data in SEEDS.items():
    with open(os.path.join(HERE, name), "wb") as f:
        f.write(data)
