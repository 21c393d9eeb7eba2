/*
 * Compares the element depth that XmlNesting counts on raw text with the depth of the tree
 * rapidxml builds from the same text, so the two cannot drift apart unnoticed. Input that is too
 * deep or cut short goes to XmlNesting alone.
 */
#include <gtest/gtest.h>

#include <string>

#include <rapidxml/rapidxml.hpp>

#include "util/XmlNesting.h"

namespace {

// The depth rapidxml itself reaches on a well-formed text: the deepest element.
int parsedDepth(const rapidxml::xml_node<>* node, int depth) {
    // A node without element children returns its own depth, so an empty document started at 0
    // gives 0.
    int deepest = depth;
    for (const rapidxml::xml_node<>* child = node->first_node(); child != nullptr; child = child->next_sibling()) {
        // Text and CDATA are child nodes too, but add no level.
        if (child->type() == rapidxml::node_element) deepest = std::max(deepest, parsedDepth(child, depth + 1));
    }
    return deepest;
}

}  // namespace

TEST(XmlNestingTest, CountsWhatTheParserRecursesInto) {
    struct Case {
        const char* text;
        int depth;
    };
    const Case cases[] = {
        {"", 0},
        {"<?xml version=\"1.0\"?>\n<a/>", 1},
        {"<a><b><c/></b><b></b></a>", 3},
        {"<season><level-1><dots><dot idx=\"0\"/></dots></level-1></season>", 4},
        // Markup that is not an element does not count, and cannot hide elements either.
        {"<a><!-- <b><b><b> --><c/></a>", 2},
        {"<a><![CDATA[<b><b>]]><c><d/></c></a>", 3},
        {"<!DOCTYPE a [<!ELEMENT a ANY>]><a><b/></a>", 2},
        {"<!DOCTYPE a [ <b><b><b> ]><a/>", 1},
        {"<a><?pi <b><b> ?><c/></a>", 2},
        {"<a x=\"/>\" y='>'><b/></a>", 2},
        {"<a>text /> and more<b/></a>", 2},
        {"<a/><a/><a><b/></a>", 2},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(XmlNesting::depthOf(c.text), c.depth) << c.text;
        // parse<0> writes zero terminators into its input, so it needs a writable copy that
        // outlives the document.
        std::string buffer = c.text;
        rapidxml::xml_document<> doc;
        try {
            doc.parse<0>(buffer.data());
        } catch (const rapidxml::parse_error& e) {
            ADD_FAILURE() << c.text << ": " << e.what();
            // After a parse error the tree is incomplete and its depth means nothing.
            continue;
        }
        // The document node counts as 0, which puts a root element at 1.
        EXPECT_EQ(parsedDepth(&doc, 0), c.depth) << c.text;
    }
}

TEST(XmlNestingTest, StopsCountingPastTheLimit) {
    std::string deep;
    for (int i = 0; i < 100000; ++i) deep += "<a>";
    // Counting stops at the first level past the limit, hence 11 and not 100000.
    EXPECT_EQ(XmlNesting::depthOf(deep.c_str(), 10), 11);
    EXPECT_TRUE(XmlNesting::isTooDeep(deep.c_str()));
    EXPECT_FALSE(XmlNesting::isTooDeep("<a><b/></a>"));
    // Unclosed markup runs to the end of the text without reading past it.
    for (const char* cut : {"<a", "<a x=\"", "<!--", "<![CDATA[", "<!DOCTYPE [", "<?", "</"}) {
        EXPECT_LE(XmlNesting::depthOf(cut), 1) << cut;
    }
}
