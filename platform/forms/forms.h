#pragma once
// Everything a program's form needs.

#include "platform/forms/check_box.h"
#include "platform/forms/command_button.h"
#include "platform/forms/constants.h"
#include "platform/forms/container.h"
#include "platform/forms/control.h"
#include "platform/forms/form.h"
#include "platform/forms/form_slot.h"
#include "platform/forms/image_control.h"
#include "platform/forms/label.h"
#include "platform/forms/msgbox.h"
#include "platform/forms/os.h"
#include "platform/forms/picture_box.h"
#include "platform/forms/runtime.h"
#include "platform/forms/scroll_bar.h"
#include "platform/forms/text_box.h"
#include "platform/forms/timer.h"
