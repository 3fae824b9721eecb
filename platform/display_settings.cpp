// The display switch's answers every backend gives; ChangeDisplaySettingsA
// is defined here.
#include "display_settings.h"

LONG WINAPI ChangeDisplaySettingsA(DEVMODEA* mode, DWORD flags)
{
    if (!mode) {
        return RestoreUserDisplayMode() ? DISP_CHANGE_SUCCESSFUL : DISP_CHANGE_FAILED;
    }
    // Only temporary switches are offered: a permanent change of the user's
    // settings is not something these programs may make.
    if (flags != CDS_FULLSCREEN || mode->dmSize != sizeof(DEVMODEA)) {
        return DISP_CHANGE_BADPARAM;
    }
    return SwitchDisplayMode(*mode);
}
