#include "store/StoreNotices.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>

namespace halvo::test {

TEST(NoticesTest, EachTextIsAnnouncedOnlyWhenItChanges)
{
    StoreNotices notices;
    QSignalSpy error(&notices, &StoreNotices::errorChanged);
    QSignalSpy notice(&notices, &StoreNotices::noticeChanged);
    QSignalSpy structure(&notices, &StoreNotices::structureNoticeChanged);
    struct Step {
        const char *what;
        std::function<void()> act;
        int errors, notices, structureNotices;
    };
    const Step steps[] = {
        {"clearing an error that is not shown", [&] { notices.setError(std::nullopt); }, 0, 0, 0},
        {"an error", [&] { notices.setError(std::string("Disk full")); }, 1, 0, 0},
        {"the same error", [&] { notices.setError(std::string("Disk full")); }, 0, 0, 0},
        {"an empty error replaces it", [&] { notices.setError(std::string()); }, 1, 0, 0},
        {"a notice", [&] { notices.setNotice(std::string("Merged")); }, 0, 1, 0},
        {"the same notice", [&] { notices.setNotice(std::string("Merged")); }, 0, 0, 0},
        {"a deletion notice", [&] { notices.setStructureNotice(std::string("Deleted")); }, 0, 0, 1},
        {"the same deletion notice", [&] { notices.setStructureNotice(std::string("Deleted")); }, 0, 0, 0},
        {"the deletion notice dismissed", [&] { notices.setStructureNotice(std::nullopt); }, 0, 0, 1},
        {"an error taken silently", [&] { EXPECT_TRUE(notices.takeError(std::string("Locked"))); }, 0, 0, 0},
        {"the same error taken", [&] { EXPECT_FALSE(notices.takeError(std::string("Locked"))); }, 0, 0, 0},
    };
    for (const Step &step : steps) {
        error.clear();
        notice.clear();
        structure.clear();
        step.act();
        EXPECT_EQ(error.size(), step.errors) << step.what;
        EXPECT_EQ(notice.size(), step.notices) << step.what;
        EXPECT_EQ(structure.size(), step.structureNotices) << step.what;
    }
    EXPECT_EQ(notices.errorText(), "Locked");
    EXPECT_EQ(notices.noticeText(), "Merged");
    EXPECT_EQ(notices.structureNoticeText(), "");
}

} // namespace halvo::test
