#pragma once
// The output page's template 136 in pixels: Arial 7, 1004 x 335 dialog units; the main
// form shows its band strip, the top-left 814 x 120 units (the rest holds the channel
// controls the form mirrors). Free of any window class, so the skin generator draws the
// page's background to the same measures.

#include "view/DialogUnits.h"

inline constexpr dlu::CBaseUnits kOutputPageUnits = dlu::ArialBaseUnits(7);
inline constexpr QSize kOutputPageTemplateSize = dlu::Size(1004, 335, kOutputPageUnits);
inline constexpr QSize kOutputPageShownSize = dlu::Size(814, 120, kOutputPageUnits);
