/*
 * Stores the single installed screen target as a plain pointer that is never deleted here.
 */
#include "platform/ddraw/screen_target.h"

namespace kv::dd {
namespace {
ScreenTarget* gTarget = nullptr;
}

void SetScreenTarget(ScreenTarget* target) { gTarget = target; }
ScreenTarget* GetScreenTarget() { return gTarget; }

}  // namespace kv::dd
