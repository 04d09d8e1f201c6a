/*
 * Runs ChooseSaveTarget without a disk or a dialog: one callback looks paths up in a set built
 * from the table row, and the other records the question and gives the row's answer. The result
 * carries the path to write, if there is one, and whether the question was put. Two tables send
 * the same rules through one test body, once for ".tvf" and once for ".css". A separate test
 * covers an empty choice, which ends with no path and no question.
 */
#include "base/SaveTarget.h"

#include <QSet>
#include <QStringList>
#include <gtest/gtest.h>

namespace {

constexpr bool Yes = true;
constexpr bool No = false;

struct SaveCase {
    const char *label;
    const char *extension;
    const char *chosen;
    QStringList existing;
    // Rows that expect no question still carry an answer. The recorded questions, not this value,
    // show whether the callback ran.
    bool answer; // used only when the question is put
    bool asked;
    const char *written; // nullptr: nothing
};

class SaveTargetRules : public testing::TestWithParam<SaveCase> {};

TEST_P(SaveTargetRules, WriteWhatTheTableSays)
{
    const SaveCase &c = GetParam();
    const QSet<QString> existing(c.existing.begin(), c.existing.end());
    QStringList questions;
    const SaveTarget target = ChooseSaveTarget(
        QString::fromUtf8(c.chosen), QString::fromLatin1(c.extension),
        [&](const QString &path) { return existing.contains(path); },
        [&](const QString &path) {
            // Recording the path lets the test compare the number of calls with target.asked, so
            // the flag and the real calls cannot drift apart unnoticed.
            questions.append(path);
            return c.answer;
        });

    EXPECT_EQ(target.asked, c.asked);
    // The question is about the target, which exists, and comes at most once.
    ASSERT_EQ(questions.size(), c.asked ? 1 : 0);
    // The ASSERT above stops the test on a wrong count, so front() is not reached with an empty
    // list.
    if (c.asked)
        EXPECT_TRUE(existing.contains(questions.front()));
    if (c.written) {
        ASSERT_TRUE(target.path.has_value());
        EXPECT_EQ(*target.path, QString::fromUtf8(c.written));
    } else {
        // The streamed text is evaluated only when the check fails, which means a path is present,
        // so the dereference does not touch an empty optional.
        EXPECT_FALSE(target.path.has_value()) << target.path->toStdString();
    }
}

const QStringList None;

// With "/colours/blue.tvf" taken and the answer No, a typed extension is treated as part of the
// name and the result is "/colours/blue.tvf.tvf". If that exists too, nothing is written and no
// second question comes. Without a typed extension, No ends at once.
INSTANTIATE_TEST_SUITE_P(
    SchemeFiles, SaveTargetRules,
    testing::Values(
        SaveCase{"NoExtensionNew", ".tvf", "/colours/blue", None, Yes, false, "/colours/blue.tvf"},
        SaveCase{
            "NoExtensionReplaceYes", ".tvf", "/colours/blue", {"/colours/blue.tvf"}, Yes, true, "/colours/blue.tvf"},
        SaveCase{"NoExtensionReplaceNo", ".tvf", "/colours/blue", {"/colours/blue.tvf"}, No, true, nullptr},
        SaveCase{"ExtensionNew", ".tvf", "/colours/blue.tvf", None, Yes, false, "/colours/blue.tvf"},
        SaveCase{
            "ExtensionReplaceYes", ".tvf", "/colours/blue.tvf", {"/colours/blue.tvf"}, Yes, true, "/colours/blue.tvf"},
        SaveCase{"ExtensionReplaceNoDoubles",
                 ".tvf",
                 "/colours/blue.tvf",
                 {"/colours/blue.tvf"},
                 No,
                 true,
                 "/colours/blue.tvf.tvf"},
        SaveCase{"ExtensionReplaceNoDoubleExists",
                 ".tvf",
                 "/colours/blue.tvf",
                 {"/colours/blue.tvf", "/colours/blue.tvf.tvf"},
                 No,
                 true,
                 nullptr},
        SaveCase{"UpperCaseExtensionIsNotTheExtension", ".tvf", "/colours/BLUE.TVF", None, Yes, false,
                 "/colours/BLUE.TVF.tvf"},
        SaveCase{"ExtensionInFolderNameDoesNotCount", ".tvf", "/old.tvf/blue", None, Yes, false, "/old.tvf/blue.tvf"},
        SaveCase{"ChineseName", ".tvf", "/颜色/蓝", None, Yes, false, "/颜色/蓝.tvf"}),
    [](const testing::TestParamInfo<SaveCase> &info) { return std::string(info.param.label); });

// Labels may repeat those of the first table because the instantiation name is part of the full
// test name. Within one table they must differ. In OnlyTheTargetCounts the doubled name exists but
// the chosen one is free, so no question is put.
INSTANTIATE_TEST_SUITE_P(
    Stylesheets, SaveTargetRules,
    testing::Values(
        SaveCase{"NoExtensionNew", ".css", "/web/style", None, Yes, false, "/web/style.css"},
        SaveCase{"NoExtensionReplaceYes", ".css", "/web/style", {"/web/style.css"}, Yes, true, "/web/style.css"},
        SaveCase{"NoExtensionReplaceNo", ".css", "/web/style", {"/web/style.css"}, No, true, nullptr},
        SaveCase{"ExtensionNew", ".css", "/web/style.css", None, Yes, false, "/web/style.css"},
        SaveCase{"ExtensionReplaceYes", ".css", "/web/style.css", {"/web/style.css"}, Yes, true, "/web/style.css"},
        SaveCase{
            "ExtensionReplaceNoDoubles", ".css", "/web/style.css", {"/web/style.css"}, No, true, "/web/style.css.css"},
        SaveCase{"ExtensionReplaceNoDoubleExists",
                 ".css",
                 "/web/style.css",
                 {"/web/style.css", "/web/style.css.css"},
                 No,
                 true,
                 nullptr},
        SaveCase{"OnlyTheTargetCounts", ".css", "/web/style.css", {"/web/style.css.css"}, No, false, "/web/style.css"},
        SaveCase{"UpperCaseExtensionIsNotTheExtension", ".css", "/web/STYLE.CSS", None, Yes, false,
                 "/web/STYLE.CSS.css"},
        SaveCase{"ExtensionInFolderNameDoesNotCount", ".css", "/web.css/style", None, Yes, false,
                 "/web.css/style.css"}),
    [](const testing::TestParamInfo<SaveCase> &info) { return std::string(info.param.label); });

TEST(SaveTarget, AnEmptyChoiceWritesNothing)
{
    // The question callback would answer yes, so the missing path comes from the empty choice and
    // not from a refusal.
    const SaveTarget target = ChooseSaveTarget(
        QString(), QStringLiteral(".css"), [](const QString &) { return false; }, [](const QString &) { return true; });
    EXPECT_FALSE(target.path.has_value());
    EXPECT_FALSE(target.asked);
}

} // namespace
