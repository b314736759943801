// Reminder texts reach the notification service as markup that shows them as written.
#include "app/windows/DesktopServices.h"

#include <gtest/gtest.h>

namespace nb {
namespace {

TEST(ReminderMarkup, EscapesWhatMarkupWouldRead) {
    const std::pair<QString, QByteArray> cases[] = {
        {"Water the plants", "Water the plants"},
        {"Call <b>Mo</b> & \"Jo\"", "Call &lt;b&gt;Mo&lt;/b&gt; &amp; &quot;Jo&quot;"},
        {"it's 5 > 3", "it&apos;s 5 &gt; 3"},
        {"&amp; stays text", "&amp;amp; stays text"},
        {QString::fromUtf8("Café 🌙"), "Café 🌙"},
        {"", ""},
    };
    for (const auto& [text, markup] : cases) EXPECT_EQ(notificationMarkup(text), markup) << text.toStdString();
}

}  // namespace
}  // namespace nb
