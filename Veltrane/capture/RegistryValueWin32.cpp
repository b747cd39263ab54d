// The registry side of RegistryValue; its text handling is portable (core/RegistryValue.cpp).
#include "core/RegistryValue.h"

#include "win32/RegistryPrimitives.h"
#include "win32/RegistryRootHandle.h"

void RegistryValue::WriteToRegistry() const
{
    if (!hasValue) {
        return;
    }
    const HKEY rootKey = RegistryRootHandle(root);
    if (type == TypeString) {
        WriteRegString(rootKey, key.c_str(), valueName.c_str(), text.c_str(), 1);
    } else if (type == TypeDword) {
        WriteRegDword(rootKey, key.c_str(), valueName.c_str(), number);
    }
}
