/*
 * Refills the device drop-down with one entry per slot of the working copy, in slot order, so an
 * entry's index is its slot; NameUnnamedSlots runs on the slots first.
 */
#include "dialog/DeviceList.h"

#include "dialog/Resource.h"
#include "gpu/SlotNameText.h"
#include "gpu/UnnamedSlots.h"

void FillDeviceList(HWND dialog) {
    HWND list = GetDlgItem(dialog, IDC_DEVICE_LIST);
    SendMessageA(list, CB_RESETCONTENT, 0, 0);
    NameUnnamedSlots(g_WorkConfig.Devices);
    for (const DEVICECFG& slot : g_WorkConfig.Devices) {
        char name[kSlotNameSize];
        CopyName(name, slot.Name);
        SendMessageA(list, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(name));
    }
}
