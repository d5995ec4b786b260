#include "gpu/OpenDevice.h"

#include "gpu/DriverLink.h"
#include "gpu/SlotNameText.h"

int OpenDevice(CNVGF& object, DEVICECFG& slot) {
    CopyName(slot.Name, kNameUnknown);
    if (!LinkDriver(object)) return 0;
    // From here on the object stays linked, whatever follows.
    if (!object.Select(slot.Display, slot.GPU)) return 0;
    CopyName(slot.Name, kNameUnsupport);
    if (!object.IsSupported(slot.Attribute)) return 0;
    CopyName(slot.Name, object.driverVersion.szAdapterString);
    // Some kinds are usable only once they have read the user's lighting: the sets start from it.
    return object.OpenLight(slot.Attribute);
}
