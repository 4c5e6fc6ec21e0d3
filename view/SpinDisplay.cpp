/*
 * Clamps the value; std::max keeps std::clamp's bounds ordered when upper is below lower.
 */
#include "view/SpinDisplay.h"

#include <algorithm>

#include "controls/NumEdit.h"
#include "controls/NumSpin.h"

void ShowInSpin(CNumSpin* spin, int value)
{
    int lower = 0, upper = 0;
    spin->GetRange32(lower, upper);
    spin->SetPos32(std::clamp(value, lower, std::max(lower, upper)));
}
