#pragma once
// A value from the device shown in a spin whose range cannot hold it shows at its
// nearest end, rather than the spin's position error: the device may hold what no
// control here can set.

class CNumSpin;

void ShowInSpin(CNumSpin* spin, int value);
