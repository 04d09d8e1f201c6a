// The program as a screen reader meets it: its accessibility tree read over
// AT-SPI from a bus and registry of the test's own, the events it sends while
// the user types, and the menu bar driven by real keys.
#include "ChildProcess.h"
#include "ReadableTest.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>

using namespace e2e;
using namespace e2e::tavrel;
using namespace e2e::atspi;

namespace {

constexpr QRect kDrawing{13, 88, 121, 321}; // the drawn scroll bar, in the window
constexpr QRect kHelpMenuButton{81 + 2 * 52, 25, 52, 16};

std::string ReadAll(const std::filesystem::path &file)
{
    std::ifstream in(file);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

std::string Utf8(const QString &text)
{
    return text.toStdString();
}

// A caption as a field is named by it: without its colon and blanks.
QString Bare(QString caption)
{
    return caption.remove(u'：').remove(u' ');
}

class AccessibilityTest : public ReadableTest {
protected:
    void TearDown() override
    {
        m_events.reset();
        ReadableTest::TearDown();
    }

    QJsonObject mainFrame()
    {
        const QJsonObject tree = readTree();
        for (const QJsonValue child : tree[QStringLiteral("children")].toArray()) {
            if (Has(child.toObject(), "states", "showing") && Name(child.toObject()).contains(QStringLiteral("Tavrel")))
                return child.toObject();
        }
        ADD_FAILURE() << "no main window in the tree";
        return {};
    }

    // Starts listening for events of these kinds; returns once the probe has
    // registered them.
    void listen(const std::vector<std::string> &kinds)
    {
        m_eventOutput = scratch() / "events.out";
        std::vector<std::string> argv{AccessibilityBus::probe(), "events", std::to_string(program().pid())};
        argv.insert(argv.end(), kinds.begin(), kinds.end());
        m_events = std::make_unique<ChildProcess>(ProcessRequest{argv, bus().environment(), {}, {}, m_eventOutput});
        ASSERT_TRUE(waitUntil([&] { return ReadAll(m_eventOutput).find("\"ready\"") != std::string::npos; }, 30s))
            << ReadAll(m_eventOutput);
    }

    std::vector<QJsonObject> events()
    {
        std::vector<QJsonObject> heard;
        std::istringstream lines(ReadAll(m_eventOutput));
        for (std::string line; std::getline(lines, line);) {
            if (line.empty() || line.front() != '{')
                continue;
            const QJsonObject event = QJsonDocument::fromJson(QByteArray::fromStdString(line)).object();
            if (event.contains(QStringLiteral("type")))
                heard.push_back(event);
        }
        return heard;
    }

    // Waits for an event from `from` onwards that `wanted` accepts; returns
    // its index, or -1 with a failure that lists what came instead.
    int waitForEvent(std::size_t from, const std::function<bool(const QJsonObject &)> &wanted, const std::string &what,
                     std::chrono::milliseconds timeout = 10s)
    {
        int found = -1;
        waitUntil(
            [&] {
                const std::vector<QJsonObject> heard = events();
                for (std::size_t i = from; i < heard.size(); ++i) {
                    if (wanted(heard[i])) {
                        found = int(i);
                        return true;
                    }
                }
                return false;
            },
            timeout);
        if (found < 0)
            ADD_FAILURE() << "no event: " << what << "; heard:\n" << ReadAll(m_eventOutput);
        return found;
    }

    // The focus reaching a node of this name and role.
    int waitForFocus(std::size_t from, const QString &name, const QString &role)
    {
        return waitForEvent(
            from,
            [&](const QJsonObject &event) {
                return event[QStringLiteral("type")].toString() == QStringLiteral("object:state-changed:focused")
                       && event[QStringLiteral("detail1")].toInt() == 1
                       && event[QStringLiteral("source")].toString() == name
                       && event[QStringLiteral("role")].toString() == role;
            },
            "focus on " + Utf8(name) + " (" + Utf8(role) + ")");
    }

    // Takes the focus to the second field and back to the first; the focus
    // events also show that the program has taken up the listeners.
    int focusFirstField()
    {
        input().click(OnMainWindow(FieldPoint(2)));
        const int second = waitForFocus(0, QStringLiteral("三角箭头颜色"), QStringLiteral("text"));
        if (second < 0)
            return -1;
        input().click(OnMainWindow(FieldPoint(1)));
        return waitForFocus(std::size_t(second) + 1, QStringLiteral("亮边颜色"), QStringLiteral("text"));
    }

    std::unique_ptr<ChildProcess> m_events;
    std::filesystem::path m_eventOutput;
};

TEST_F(AccessibilityTest, EveryControlHasANameEveryFieldItsCaptionAndEveryPartOfTheDrawingAValue)
{
    startReadable();
    const QJsonObject frame = mainFrame();
    EXPECT_EQ(Role(frame), QStringLiteral("frame"));
    EXPECT_EQ(Name(frame), QStringLiteral("Tavrel 1.5"));

    std::map<QString, QJsonObject> byId;
    Walk(frame, [&](const QJsonObject &node) { byId[node[QStringLiteral("id")].toString()] = node; });

    const QStringList controlRoles{QStringLiteral("push button"), QStringLiteral("text"), QStringLiteral("combo box"),
                                   QStringLiteral("check box"), QStringLiteral("popup menu")};
    const QStringList groupTitles{QStringLiteral("颜色设定"), QStringLiteral("选择")};
    const QRect drawing = kDrawing.translated(kMainWindowOrigin);
    const QRegularExpression partValue(QStringLiteral("^(\\S+颜色 (#[0-9A-F]{6}|未设置)|#[0-9A-F]{6})$"));
    int shown = 0, named = 0, controls = 0, parts = 0, pressableParts = 0, fields = 0;
    std::vector<std::string> faults;
    for (const auto &[id, node] : byId) {
        if (!Has(node, "states", "showing"))
            continue;
        ++shown;
        if (!Name(node).trimmed().isEmpty())
            ++named;
        const QJsonArray box = node[QStringLiteral("extents")].toArray();
        const QRect extents(box[0].toInt(), box[1].toInt(), box[2].toInt(), box[3].toInt());
        const bool pressable = node[QStringLiteral("actions")].toArray().contains(QJsonValue(QStringLiteral("Press")));
        const std::string where = Utf8(Role(node)) + " \"" + Utf8(Name(node)) + "\" at " + std::to_string(extents.x())
                                  + "," + std::to_string(extents.y());
        if (drawing.contains(extents)) {
            ++parts;
            pressableParts += pressable;
            const QString value = node[QStringLiteral("description")].toString();
            if (Name(node).isEmpty() || !Has(node, "interfaces", "Value") || !partValue.match(value).hasMatch())
                faults.push_back("part of the drawing without a name or value: " + where + " \"" + Utf8(value) + "\"");
            continue;
        }
        if (!controlRoles.contains(Role(node)) && !pressable)
            continue;
        ++controls;
        // A group box's title is not a control's own name.
        if (Name(node).trimmed().isEmpty() || groupTitles.contains(Name(node)))
            faults.push_back("control without a name of its own: " + where);
        if (Role(node) != QStringLiteral("text"))
            continue;
        ++fields;
        // Linked to the caption it is named by. The base colour's caption is
        // the check box that switches it on, which is no label.
        if (Name(node) == QStringLiteral("基本颜色"))
            continue;
        bool labelled = false;
        for (const QJsonValue relation : node[QStringLiteral("relations")].toArray()) {
            const QJsonObject link = relation.toObject();
            const auto target = byId.find(link[QStringLiteral("target")].toString());
            labelled |= link[QStringLiteral("type")].toString() == QStringLiteral("labelled by") && target != byId.end()
                        && Role(target->second) == QStringLiteral("label") && Bare(Name(target->second)) == Name(node);
        }
        if (!labelled)
            faults.push_back("field not labelled by its caption: " + where);
    }
    std::printf("main window: %d of %d shown nodes named; %d controls, %d fields, %d parts of the drawing\n", named,
                shown, controls, fields, parts);
    EXPECT_TRUE(faults.empty()) << [&] {
        std::string all;
        for (const std::string &fault : faults)
            all += fault + "\n";
        return all;
    }();
    EXPECT_EQ(parts, 14);
    EXPECT_EQ(pressableParts, 13) << "every part but the white frame opens its slot's dialog";
    EXPECT_EQ(fields, 8);
    // 3 menus, 10 tool-bar buttons, 8 fields, 8 dialog buttons, the check box,
    // the combo box, the delete button, the swatch and 2 caption buttons.
    EXPECT_EQ(controls, 35);

    // One menu bar, its three menus its children, each with its items.
    std::vector<QJsonObject> bars;
    Walk(frame, [&](const QJsonObject &node) {
        if (Role(node) == QStringLiteral("menu bar"))
            bars.push_back(node);
    });
    ASSERT_EQ(bars.size(), 1u);
    QStringList menus;
    for (const QJsonValue child : bars[0][QStringLiteral("children")].toArray()) {
        const QJsonObject menu = child.toObject();
        menus << Role(menu) + QLatin1Char(' ') + Name(menu);
        EXPECT_GE(menu[QStringLiteral("children")].toArray().size(), 2) << Utf8(Name(menu));
        for (const QJsonValue item : menu[QStringLiteral("children")].toArray())
            EXPECT_TRUE(QStringList({QStringLiteral("menu item"), QStringLiteral("separator"),
                                     QStringLiteral("check menu item")})
                            .contains(Role(item.toObject())))
                << Utf8(Role(item.toObject()));
    }
    EXPECT_EQ(menus, QStringList({QStringLiteral("popup menu 文件(F)"), QStringLiteral("popup menu 查看(V)"),
                                  QStringLiteral("popup menu 帮助(H)")}));

    // What a screen reader says on the first field, and the swatch.
    for (const auto &[id, node] : byId) {
        if (Role(node) == QStringLiteral("text") && Name(node) == QStringLiteral("亮边颜色"))
            std::printf("first field: role \"%s\", name \"%s\", %d relations\n", Utf8(Role(node)).c_str(),
                        Utf8(Name(node)).c_str(), int(node[QStringLiteral("relations")].toArray().size()));
        if (Name(node) == QStringLiteral("屏幕取色")) {
            EXPECT_EQ(node[QStringLiteral("description")].toString(), QStringLiteral("#FFFFFF"));
            EXPECT_EQ(node[QStringLiteral("value")].toDouble(), double(0xFFFFFF));
        }
    }
}

TEST_F(AccessibilityTest, TypingSixDigitsIsAnnouncedAsTheNewColourOfTheSlotsParts)
{
    startReadable();
    listen({"object:property-change:accessible-value", "object:text-changed:insert", "object:state-changed:focused"});
    const int focused = focusFirstField();
    ASSERT_GE(focused, 0);

    const auto highlightPart = [](const QJsonObject &event) {
        return event[QStringLiteral("type")].toString() == QStringLiteral("object:property-change:accessible-value")
               && event[QStringLiteral("source")].toString().endsWith(QStringLiteral("的亮边"))
               && !event[QStringLiteral("source")].toString().contains(QStringLiteral("外侧"));
    };
    const auto inserted = [](const QJsonObject &event) {
        return event[QStringLiteral("type")].toString().startsWith(QStringLiteral("object:text-changed:insert"))
               && event[QStringLiteral("source")].toString() == QStringLiteral("亮边颜色");
    };
    // Events come in the order the program sends them: a part told of a
    // change before the sixth digit's insertion was told of an unset slot.
    int typed = focused;
    for (const char digit : std::string("3366CC")) {
        input().typeText(std::string(1, digit));
        typed = waitForEvent(std::size_t(typed) + 1, inserted, std::string("the digit ") + digit);
        ASSERT_GE(typed, 0);
    }
    const std::vector<QJsonObject> early = events();
    EXPECT_EQ(std::count_if(early.begin(), early.begin() + typed, highlightPart), 0)
        << "five digits leave the slot unset: nothing to tell";
    const int first = waitForEvent(std::size_t(typed), highlightPart, "a value change of a highlight part");
    ASSERT_GE(first, 0);
    const QJsonObject event = events()[std::size_t(first)];
    EXPECT_EQ(event[QStringLiteral("description")].toString(), QStringLiteral("亮边颜色 #3366CC"));
    EXPECT_EQ(event[QStringLiteral("value")].toDouble(), double(0x3366CC));
    EXPECT_GE(waitForEvent(std::size_t(first) + 1, highlightPart, "the second highlight part"), 0);
}

TEST_F(AccessibilityTest, PointingAtThePartsStillTakesTheFocusToTheirSlotsFields)
{
    startReadable();
    listen({"object:state-changed:focused"});
    const int first = focusFirstField();
    ASSERT_GE(first, 0);
    input().moveTo(OnMainWindow({72, 137})); // the arrow's top step
    const int arrow = waitForFocus(std::size_t(first) + 1, QStringLiteral("三角箭头颜色"), QStringLiteral("text"));
    ASSERT_GE(arrow, 0);
    input().moveTo(OnMainWindow({50, 380})); // the track
    EXPECT_GE(waitForFocus(std::size_t(arrow) + 1, QStringLiteral("背景颜色"), QStringLiteral("text")), 0);
}

TEST_F(AccessibilityTest, TheMenuBarIsDrivenByF10LeftRightAndEscape)
{
    startReadable();
    listen({"object:state-changed:focused"});
    int at = focusFirstField();
    ASSERT_GE(at, 0);
    const QImage raised = screen().grab(kHelpMenuButton.translated(kMainWindowOrigin));

    // Each menu opened by a key starts on its first item; Left and Right go
    // round the bar.
    const std::pair<const char *, const char16_t *> steps[] = {
        {"F10", u"新建(N)"}, {"Right", u"查看代码"}, {"Right", u"帮助文件"},
        {"Right", u"新建(N)"}, {"Left", u"帮助文件"},
    };
    for (const auto &[key, item] : steps) {
        input().key(key);
        at = waitForFocus(std::size_t(at) + 1, QString::fromUtf16(item), QStringLiteral("menu item"));
        ASSERT_GE(at, 0) << key;
    }
    input().key("Escape");
    at = waitForFocus(std::size_t(at) + 1, QStringLiteral("亮边颜色"), QStringLiteral("text"));
    ASSERT_GE(at, 0) << "the focus goes back to the field";
    // The pointer rests away from the bar, so the button comes up.
    EXPECT_TRUE(screen().waitUntilSteady(kHelpMenuButton.translated(kMainWindowOrigin)));
    EXPECT_EQ(screen().grab(kHelpMenuButton.translated(kMainWindowOrigin)), raised);

    input().key("alt+f");
    at = waitForFocus(std::size_t(at) + 1, QStringLiteral("新建(N)"), QStringLiteral("menu item"));
    ASSERT_GE(at, 0) << "Alt+F";
    input().key("Escape");
    at = waitForFocus(std::size_t(at) + 1, QStringLiteral("亮边颜色"), QStringLiteral("text"));
    ASSERT_GE(at, 0);

    // Opened by the mouse, a menu has no item chosen until the pointer gets there.
    input().click(OnMainWindow({81 + 26, 25 + 8}));
    ASSERT_TRUE(waitUntil(
        [&] {
            for (const WindowInfo &info : windows().all())
                if (info.viewable && info.geometry.topLeft() == OnMainWindow({81, 25 + 16 + 2}))
                    return true;
            return false;
        },
        5s));
    QStringList chosen;
    Walk(mainFrame(), [&](const QJsonObject &node) {
        if (Role(node) == QStringLiteral("menu item") && Has(node, "states", "focused"))
            chosen << Name(node);
    });
    EXPECT_TRUE(chosen.isEmpty()) << Utf8(chosen.join(u' '));
    input().key("Escape");
}

} // namespace
