/*
 * Maps an edition year to a new runtime object. 2002 and 2003 get Installer-registry readers that
 * share the creator's log, while 2007 to 2016 get objects that query msi.dll and take no log. Each
 * Make function returns a fresh shared object.
 */
#include "discovery/RuntimeCreator.h"

#include "discovery/BasicAccessRuntime.h"
#include "discovery/MsiComponentAccessRuntime.h"

std::shared_ptr<IAccessRuntime> RuntimeCreator::Create(int version) const
{
    switch (version) {
    case 2002: return MakeAccessRuntime2002(*log);
    case 2003: return MakeAccessRuntime2003(*log);
    case 2007: return MakeAccessRuntime2007();
    case 2010: return MakeAccessRuntime2010();
    case 2013: return MakeAccessRuntime2013();
    case 2016: return MakeAccessRuntime2016();
    // Years without a runtime class, such as 2005, give an empty pointer, which callers must test
    // before calling GetPath.
    default: return nullptr;
    }
}

std::shared_ptr<IAccessRuntime> MakeAccessRuntime2002(ILog& log)
{
    return std::make_shared<AccessRuntime2002>(log);
}

std::shared_ptr<IAccessRuntime> MakeAccessRuntime2003(ILog& log)
{
    return std::make_shared<AccessRuntime2003>(log);
}

std::shared_ptr<IAccessRuntime> MakeAccessRuntime2007()
{
    return std::make_shared<AccessRuntime2007>();
}

std::shared_ptr<IAccessRuntime> MakeAccessRuntime2010()
{
    return std::make_shared<AccessRuntime2010>();
}

std::shared_ptr<IAccessRuntime> MakeAccessRuntime2013()
{
    return std::make_shared<AccessRuntime2013>();
}

std::shared_ptr<IAccessRuntime> MakeAccessRuntime2016()
{
    return std::make_shared<AccessRuntime2016>();
}
