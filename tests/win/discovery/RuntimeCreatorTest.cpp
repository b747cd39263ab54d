/*
 * Checks that RuntimeCreator gives each supported year its own runtime type and gives null for any
 * other year; the StringLog shows that creating runtimes writes no lines.
 */
#include <gtest/gtest.h>

#include <memory>

#include "discovery/BasicAccessRuntime.h"
#include "discovery/MsiComponentAccessRuntime.h"
#include "discovery/RuntimeCreator.h"
#include "core/StringLog.h"

namespace {

template <typename Runtime>
bool Is(const std::shared_ptr<IAccessRuntime>& runtime)
{
    // True when the created object is a Runtime or derives from one; a null runtime also gives
    // false.
    return std::dynamic_pointer_cast<Runtime>(runtime) != nullptr;
}

TEST(RuntimeCreator, MakesTheRuntimeOfEachEdition)
{
    StringLog log;
    const RuntimeCreator creator(log);
    EXPECT_TRUE(Is<AccessRuntime2002>(creator.Create(2002)));
    EXPECT_TRUE(Is<AccessRuntime2003>(creator.Create(2003)));
    EXPECT_TRUE(Is<AccessRuntime2007>(creator.Create(2007)));
    EXPECT_TRUE(Is<AccessRuntime2010>(creator.Create(2010)));
    EXPECT_TRUE(Is<AccessRuntime2013>(creator.Create(2013)));
    EXPECT_TRUE(Is<AccessRuntime2016>(creator.Create(2016)));
    // A new object every time.
    EXPECT_NE(creator.Create(2007), creator.Create(2007));
    EXPECT_TRUE(log.Lines().empty());
}

TEST(RuntimeCreator, OtherYearsGiveNothing)
{
    StringLog log;
    const RuntimeCreator creator(log);
    // Years next to supported ones (2004, 2008, 2017), along with 0 and a negative year.
    for (int year : {2004, 2017, 2008, 0, -1}) {
        EXPECT_EQ(creator.Create(year), nullptr) << year;
    }
}

}  // namespace
