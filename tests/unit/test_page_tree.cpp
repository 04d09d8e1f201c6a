// The page's elements as the lint's matcher sees them: a small page whose
// parents come from the HTML rules the tree follows, and selectors that
// match (or may, or do not) each element, as Chromium matches them.
#include "web/PageTree.h"

#include <QByteArray>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// The elements, in order, described as "tag#id.class".
class Page {
public:
    explicit Page(const QByteArray &html)
    {
        CssInput input(html);
        struct Builder : HtmlVisitor {
            PageTree *tree;
            bool WantsStyleText() const override { return false; }
            bool Tag(const HtmlTag &tag) override
            {
                tree->Tag(tag);
                return true;
            }
        } builder;
        builder.tree = &tree;
        ReadHtml(input, builder);
    }
    int Find(const std::string &description) const
    {
        for (int e = 0; e < tree.Count(); ++e)
            if (tree.Describe(e) == description)
                return e;
        ADD_FAILURE() << "no " << description;
        return 0;
    }
    PageTree tree;
};

const QByteArray Fixture = "<!DOCTYPE html><title>t</title>"
                           "<div id=main class=\"box other\"><p class=a>one<p class=b>two"
                           "<ul><li class=x>1<li class=y>2</ul></div>"
                           "<template><div class=box></div></template>"
                           "<section data-role=\"side menu\" lang=zh-CN><img src=x><span class=last></span></section>";

TEST(PageTree, ParentsAreTheOnesTheHtmlRulesGive)
{
    const Page page(Fixture);
    const PageTree &t = page.tree;
    // html, head (made), title, body (made), div, p, p, ul, li, li, template, section, img, span: the
    // template's contents are no part of it.
    EXPECT_EQ(t.Count(), 14);
    const CompiledSelector box = CompileSelector(".box");
    int boxes = 0;
    for (int e = 0; e < t.Count(); ++e)
        boxes += t.Matches(e, box) == TreeMatch::Yes;
    EXPECT_EQ(boxes, 1);
    EXPECT_EQ(t.Parent(page.Find("title")), page.Find("head"));
    EXPECT_EQ(t.Parent(page.Find("div#main.box.other")), t.Body());
    // A p closes the open p; li the open li; the ul's end closes the li.
    EXPECT_EQ(t.Parent(page.Find("p.b")), page.Find("div#main.box.other"));
    EXPECT_EQ(t.Parent(page.Find("li.y")), page.Find("ul"));
    EXPECT_EQ(t.Parent(page.Find("section")), t.Body());
    // img is void: the span is its sibling.
    EXPECT_EQ(t.Parent(page.Find("span.last")), page.Find("section"));
}

TEST(PageTree, SelectorsMatchAsTheBrowserMatches)
{
    const Page page(Fixture);
    const struct {
        const char *selector;
        const char *element;
        TreeMatch expected;
    } cases[] = {
        {".other", "div#main.box.other", TreeMatch::Yes},
        {"div.box.other#main", "div#main.box.other", TreeMatch::Yes},
        {".box.missing", "div#main.box.other", TreeMatch::No},
        {"body > .box", "div#main.box.other", TreeMatch::Yes},
        {"html .box", "div#main.box.other", TreeMatch::Yes},
        {"p + p", "p.b", TreeMatch::Yes},
        {"p + p", "p.a", TreeMatch::No},
        {".a ~ ul", "ul", TreeMatch::Yes},
        {"li:last-child", "li.y", TreeMatch::Yes},
        {"li:first-child", "li.y", TreeMatch::No},
        {"li:nth-child(2n)", "li.y", TreeMatch::Yes},
        {"li:nth-last-child(1 of .x)", "li.x", TreeMatch::Yes},
        {"p:only-of-type", "p.a", TreeMatch::No},
        {":root", "html", TreeMatch::Yes},
        {"div:has(> ul .y)", "div#main.box.other", TreeMatch::Yes},
        {"div:has(+ template)", "div#main.box.other", TreeMatch::Yes},
        {"div:has(+ template .box)", "div#main.box.other", TreeMatch::No}, // its contents are not kept
        {":is(.x, .b)", "p.b", TreeMatch::Yes},
        {":not(.a)", "p.b", TreeMatch::Yes},
        {":where(#main) ~ section", "section", TreeMatch::Yes},
        {"[data-role~=menu]", "section", TreeMatch::Yes},
        {"[lang|=zh]", "section", TreeMatch::Yes},
        {"[data-role^=side i]", "section", TreeMatch::Yes},
        {"[data-role=menu]", "section", TreeMatch::No},
        {".box:hover", "div#main.box.other", TreeMatch::Maybe},
        {":not(:focus)", "p.a", TreeMatch::Maybe},
        {"span:empty", "span.last", TreeMatch::Maybe}, // the text is not kept
    };
    for (const auto &c : cases) {
        const CompiledSelector selector = CompileSelector(c.selector);
        ASSERT_TRUE(selector.valid) << c.selector;
        EXPECT_EQ(page.tree.Matches(page.Find(c.element), selector), c.expected) << c.selector << " on " << c.element;
    }
}

TEST(PageTree, SpecificityAndWhatCannotBeRead)
{
    EXPECT_EQ(CompileSelector("#a .b c").specificity, 10101);
    EXPECT_EQ(CompileSelector(":where(#a) .b").specificity, 100);
    EXPECT_EQ(CompileSelector(":is(#a, .b) c").specificity, 10001);
    EXPECT_EQ(CompileSelector("li:nth-child(2 of .x)").specificity, 201);
    for (const char *unreadable : {"a >", "> a", "[x", ":is(a", ""})
        EXPECT_FALSE(CompileSelector(unreadable).valid) << unreadable;
    // What a pseudo-element's rule sets is no element's.
    const Page page(Fixture);
    const CompiledSelector before = CompileSelector(".box::before");
    ASSERT_TRUE(before.valid);
    EXPECT_EQ(page.tree.Matches(page.Find("div#main.box.other"), before), TreeMatch::No);
}

} // namespace
