#pragma once

#include <memory>

#include "discovery/IAccessRuntime.h"
#include "core/ILog.h"

// Makes the runtime object of one Access edition. Built on the spot for one Create.
class RuntimeCreator {
public:
    explicit RuntimeCreator(ILog& log) : log(&log) {}

    // A new object for 2002, 2003, 2007, 2010, 2013 or 2016, an empty pointer for any other
    // year. From 2007 on it throws "Couldn't load msi.dll" when Windows Installer is missing.
    std::shared_ptr<IAccessRuntime> Create(int version) const;

private:
    ILog* log;
};

std::shared_ptr<IAccessRuntime> MakeAccessRuntime2002(ILog& log);
std::shared_ptr<IAccessRuntime> MakeAccessRuntime2003(ILog& log);
std::shared_ptr<IAccessRuntime> MakeAccessRuntime2007();
std::shared_ptr<IAccessRuntime> MakeAccessRuntime2010();
std::shared_ptr<IAccessRuntime> MakeAccessRuntime2013();
std::shared_ptr<IAccessRuntime> MakeAccessRuntime2016();
