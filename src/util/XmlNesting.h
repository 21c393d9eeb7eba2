#pragma once

// A cheap scan of XML text for how deeply its elements nest, run before the parser: rapidxml
// recurses once per level of nesting, so a document nested a hundred thousand deep would exhaust
// the stack. The scan follows the parser's own reading of the text (declarations, processing
// instructions, comments, CDATA sections, doctype, quoted attribute values, empty-element tags),
// so it never counts less nesting than the parser would recurse into.
class XmlNesting {
public:
    XmlNesting() = delete;

    // Deeper than any of our formats needs: seasons use four levels (season, level, dots, dot), the
    // string table two.
    static constexpr int MAX_DEPTH = 32;

    // The deepest nesting of elements in the NUL-terminated text, counted up to `limit` + 1 (the
    // scan stops there).
    static int depthOf(const char* text, int limit = MAX_DEPTH);
    static bool isTooDeep(const char* text, int limit = MAX_DEPTH) { return depthOf(text, limit) > limit; }
};
