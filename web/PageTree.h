#pragma once
// A page's elements as a compact tree, for matching selectors the way the
// browser does: each element's tag, id, classes and attributes (values cut
// to a few hundred bytes), its parent and siblings; no text. Memory grows
// with the number of elements, never with the page's text. The tree is
// built from the reader's tags with the HTML rules that decide parents
// most often (void elements, the html, head and body elements made when
// missing, the end tags that close others, p, li, dt, dd, option and table
// rows and cells closed by their like); template contents are left out.

#include "web/HtmlReader.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <memory>
#include <new>
#include <type_traits>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

// Whether a selector matches: No, Yes, or Maybe where it depends on what
// the tree does not hold (the pointer, the focus, the text, a state).
enum class TreeMatch { No, Maybe, Yes };

struct CompiledSelector;

// A growing array of plain values kept by realloc, which moves a large one
// by remapping its pages rather than copying them: the tree of a large
// page grows by the hundred thousand elements.
template <class T>
class PlainArray {
    static_assert(std::is_trivially_copyable_v<T>);

public:
    PlainArray() = default;
    PlainArray(const PlainArray &) = delete;
    PlainArray &operator=(const PlainArray &) = delete;
    ~PlainArray() { std::free(m_data); }

    std::size_t size() const { return m_size; }
    T &operator[](std::size_t i) { return m_data[i]; }
    const T &operator[](std::size_t i) const { return m_data[i]; }
    const T *data() const { return m_data; }
    void push_back(const T &value)
    {
        const T copy = value; // it may stand in the array itself
        Reserve(m_size + 1);
        m_data[m_size++] = copy;
    }
    void append(const T *values, std::size_t n)
    {
        Reserve(m_size + n);
        if (n > 0)
            std::memcpy(static_cast<void *>(m_data + m_size), values, n * sizeof(T));
        m_size += n;
    }

private:
    void Reserve(std::size_t n)
    {
        if (n <= m_capacity)
            return;
        const std::size_t capacity = std::max({n, m_capacity * 2, std::size_t(16)});
        void *grown = std::realloc(static_cast<void *>(m_data), capacity * sizeof(T));
        if (!grown)
            throw std::bad_alloc();
        m_data = static_cast<T *>(grown);
        m_capacity = capacity;
    }

    T *m_data = nullptr;
    std::size_t m_size = 0;
    std::size_t m_capacity = 0;
};

class PageTree {
public:
    PageTree();
    ~PageTree();
    PageTree(const PageTree &) = delete;
    PageTree &operator=(const PageTree &) = delete;

    // A tag of the page, in order; a start tag gives its element's index
    // (-1 for none: an end tag, template contents).
    int Tag(const HtmlTag &tag);

    int Count() const { return int(m_elements.size()); }
    int Root() const { return m_html; }
    int Body() const { return m_body; }
    int Parent(int element) const { return m_elements[std::size_t(element)].parent; }
    // "div#main.box.other", for messages.
    std::string Describe(int element) const;

    TreeMatch Matches(int element, const CompiledSelector &selector) const;
    // The keys a selector's subject can name this element by: "#id",
    // ".class" for each class, and the tag; for an index of selectors.
    void Keys(int element, std::vector<std::string> &keys) const;

private:
    struct Element {
        int parent = -1;
        int previous = -1; // sibling
        int next = -1;
        int firstChild = -1;
        int lastChild = -1;
        int position = 1; // among its siblings, from 1
        int children = 0;
        std::uint32_t tag = 0;
        std::uint32_t id = 0, idLength = 0; // into m_values; length 0: none
        std::uint32_t classes = 0, classCount = 0; // into m_classes
        std::uint32_t attributes = 0, attributeCount = 0; // into m_attributes
    };
    struct Attribute {
        std::uint32_t name; // interned
        std::uint32_t value, length; // into m_values
        bool cut; // the value was longer than what is kept
    };
    std::string_view Value(std::uint32_t at, std::uint32_t length) const
    {
        return std::string_view(m_values.data() + at, length);
    }
    struct Matcher;

    std::uint32_t Intern(std::string_view text);
    int Make(const HtmlTag &tag, int parent, std::uint32_t name);
    int Implied(const char *name, int parent);
    void Close(const std::string &name);
    int Current() const { return m_open.empty() ? -1 : m_open.back(); }

    PlainArray<Element> m_elements;
    PlainArray<std::uint32_t> m_classes;
    PlainArray<Attribute> m_attributes;
    PlainArray<char> m_values; // attribute values and ids, one after another
    // Looked up by a view, without making a string of each name met; the
    // names are short, and hashed in line (FNV-1a).
    struct TextHash {
        using is_transparent = void;
        std::size_t operator()(std::string_view text) const
        {
            std::uint64_t hash = 14695981039346656037ull;
            for (const char c : text)
                hash = (hash ^ static_cast<unsigned char>(c)) * 1099511628211ull;
            return std::size_t(hash);
        }
    };
    std::unordered_map<std::string, std::uint32_t, TextHash, std::equal_to<>> m_ids;
    std::vector<std::string> m_texts;
    std::vector<std::uint8_t> m_kinds; // per text, what the tree's rules know of it as a name
    std::vector<int> m_open;
    int m_html = -1, m_head = -1, m_body = -1;
};

// A selector (one of a list, without its pseudo-element) read from its CSS
// text; `valid` false where the reader cannot tell its parts. One with a
// pseudo-element is valid and matches no element.
struct CompiledSelector {
    bool valid = false;
    int specificity = 0; // a * 10000 + b * 100 + c, each part capped at 99
    std::shared_ptr<const void> parts;
};

CompiledSelector CompileSelector(std::string_view text);

// One key that every element the selector matches has ("#id", ".class" or
// a tag, as PageTree::Keys gives them), or "" where there is none to name.
std::string SubjectKey(const CompiledSelector &selector);
