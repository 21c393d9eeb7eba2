/*
 * Measures how deeply the elements of an XML text nest, in one forward pass that builds no tree
 * and does not recurse. depthOf steps from one '<' to the next, and the helpers carry it over
 * comments, CDATA, processing instructions and doctypes, whose content must not count as elements.
 * Tag names are not compared, so the result is no proof of well-formed XML.
 */
#include "util/XmlNesting.h"

#include <cstring>

namespace {

bool startsWith(const char* text, const char* prefix) { return std::strncmp(text, prefix, std::strlen(prefix)) == 0; }

// Past the first occurrence of `end`, or at the terminating NUL when there is none.
const char* skipPast(const char* text, const char* end) {
    const char* found = std::strstr(text, end);
    return found == nullptr ? text + std::strlen(text) : found + std::strlen(end);
}

bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

// A doctype runs to the first '>' outside square brackets, which nest.
const char* skipDoctype(const char* text) {
    while (*text != '\0' && *text != '>') {
        // In "<!DOCTYPE a [<!ELEMENT b ANY>]>" the '>' inside the brackets must not end the
        // doctype.
        if (*text == '[') {
            int depth = 1;
            ++text;
            while (depth > 0 && *text != '\0') {
                if (*text == '[') ++depth;
                if (*text == ']') --depth;
                ++text;
            }
        } else {
            ++text;
        }
    }
    return *text == '>' ? text + 1 : text;
}

}  // namespace

int XmlNesting::depthOf(const char* text, int limit) {
    if (text == nullptr) return 0;
    int depth = 0;
    int deepest = 0;
    const char* p = text;
    while (*p != '\0') {
        if (*p != '<') {
            ++p;
            continue;
        }
        ++p;
        if (*p == '?') {
            p = skipPast(p, "?>");
        } else if (startsWith(p, "!--")) {
            // Starting after the opening dashes keeps "<!-->" from closing itself.
            p = skipPast(p + 3, "-->");
        } else if (startsWith(p, "![CDATA[")) {
            p = skipPast(p + 8, "]]>");
        } else if (startsWith(p, "!DOCTYPE") && isBlank(p[8])) {
            p = skipDoctype(p + 9);
        } else if (*p == '!') {
            p = skipPast(p, ">");
        } else if (*p == '/') {
            // A stray end tag cannot push the depth below zero and so hide later nesting.
            if (depth > 0) --depth;
            p = skipPast(p, ">");
        } else {
            // Empty elements count too: "<a><b/></a>" reaches 2 at b, whose "/>" takes the depth
            // back to 1.
            if (++depth > deepest) deepest = depth;
            // The rest of the text is not scanned once the limit is passed.
            if (deepest > limit) return deepest;
            // To the end of the start tag, past quoted attribute values.
            char quote = '\0';
            char previous = '\0';
            while (*p != '\0') {
                const char c = *p++;
                if (quote != '\0') {
                    if (c == quote) quote = '\0';
                } else if (c == '"' || c == '\'') {
                    quote = c;
                } else if (c == '>') {
                    if (previous == '/') --depth;
                    break;
                }
                // Quoted characters are not remembered, so the slash in <a b="/"> does not make
                // the tag an empty element.
                previous = quote != '\0' ? '\0' : c;
            }
        }
    }
    return deepest;
}
