package com.pelmora.game.vorda1;

import java.util.ArrayList;
import java.util.List;

/**
 * Breaks a text into lines where the game's own layout breaks it on the desktop: at every line
 * break, and, with a positive maximum width, wherever the next word would not fit. Words are
 * separated by spaces; Chinese and Japanese characters stand as words of their own (such text has
 * no spaces), while Korean words are kept whole like Latin ones. Closing marks and small kana never
 * begin a line and opening brackets never end one. A word wider than the whole line breaks after
 * its last slash, hyphen or similar mark that still fits, else between characters.
 *
 * Plain Java with the width measured by the caller (android.graphics.Paint on the phone), so that
 * the JVM tests run this very class against the game's layout.
 */
final class LineBreaker {
    /** The width of a run of text, in the unit of the maximum width. */
    interface Measure {
        float width(String text);
    }

    // Marks that close a phrase, and the small kana: they stay with the character before them.
    private static final String MAY_NOT_BEGIN_LINE =
        "、。，．・：；？！ー～）］｝」』】〕〉》ぁぃぅぇぉっゃゅょゎァィゥェォッャュョヮヵヶ々ゝゞヽヾ,.:;!?)]}";
    // Opening brackets: they stay with the character after them.
    private static final String MAY_NOT_END_LINE = "（［｛「『【〔〈《([{";

    private LineBreaker() {}

    private static final class Word {
        final StringBuilder text = new StringBuilder();
        boolean spaceBefore;

        Word() {}

        Word(int codePoint, boolean spaceBefore) {
            text.appendCodePoint(codePoint);
            this.spaceBefore = spaceBefore;
        }

        int lastCodePoint() { return text.codePointBefore(text.length()); }
    }

    /** The lines of the text; a text without line breaks and a width of 0 or less is one line. */
    static List<String> wrap(String text, float maxWidth, Measure measure) {
        List<String> lines = new ArrayList<>();
        for (String paragraph : text.split("\n", -1)) {
            if (paragraph.endsWith("\r")) paragraph = paragraph.substring(0, paragraph.length() - 1);
            if (maxWidth <= 0) {
                lines.add(paragraph);
                continue;
            }
            String line = "";
            boolean any = false;
            for (Word word : splitWords(paragraph)) {
                String candidate = line;
                if (!candidate.isEmpty() && word.spaceBefore) candidate += " ";
                candidate += word.text;
                if (measure.width(candidate) <= maxWidth) {
                    line = candidate;
                    continue;
                }
                if (!line.isEmpty()) {
                    lines.add(line);
                    any = true;
                    line = "";
                }
                String rest = word.text.toString();
                if (measure.width(rest) <= maxWidth) {
                    line = rest;
                    continue;
                }
                // Too wide for any line: the longest start that fits, cut after its last mark.
                while (measure.width(rest) > maxWidth) {
                    int[] points = rest.codePoints().toArray();
                    int fitting = 1;
                    while (fitting < points.length && measure.width(new String(points, 0, fitting + 1)) <= maxWidth) {
                        fitting++;
                    }
                    if (fitting >= points.length) break;
                    int cut = fitting;
                    for (int i = fitting; i > 1; i--) {
                        if (breaksAfter(points[i - 1])) {
                            cut = i;
                            break;
                        }
                    }
                    lines.add(new String(points, 0, cut));
                    any = true;
                    rest = new String(points, cut, points.length - cut);
                }
                line = rest;
            }
            if (!line.isEmpty() || !any) lines.add(line);
        }
        return lines;
    }

    private static List<Word> splitWords(String line) {
        List<Word> words = new ArrayList<>();
        boolean space = false;
        Word current = new Word();
        for (int i = 0; i < line.length();) {
            int cp = line.codePointAt(i);
            i += Character.charCount(cp);
            if (cp == ' ' || cp == '\t') {
                current = flush(words, current);
                space = true;
                continue;
            }
            if (!space && mayNotBeginLine(cp) && current.text.length() > 0) {
                current.text.appendCodePoint(cp);
            } else if (!space && mayNotBeginLine(cp) && !words.isEmpty()) {
                words.get(words.size() - 1).text.appendCodePoint(cp);  // right after a character that stands alone
            } else if (standsAlone(cp)) {
                current = flush(words, current);
                if (afterOpening(words, space)) {
                    words.get(words.size() - 1).text.appendCodePoint(cp);
                } else {
                    words.add(new Word(cp, space));
                }
            } else {
                if (current.text.length() == 0) {
                    if (afterOpening(words, space)) {
                        current = words.remove(words.size() - 1);
                    } else {
                        current.spaceBefore = space;
                    }
                }
                current.text.appendCodePoint(cp);
            }
            space = false;
        }
        flush(words, current);
        return words;
    }

    private static Word flush(List<Word> words, Word current) {
        if (current.text.length() > 0) words.add(current);
        return new Word();
    }

    // The last word ends in an opening bracket that the next character must follow on its line.
    private static boolean afterOpening(List<Word> words, boolean space) {
        return !space && !words.isEmpty() && mayNotEndLine(words.get(words.size() - 1).lastCodePoint());
    }

    // Chinese and Japanese text may break before any of its characters; Korean syllables
    // (U+AC00..U+D7AF) and letters (U+3130..U+318F) do not stand alone.
    private static boolean standsAlone(int cp) {
        if (cp >= 0x3130 && cp <= 0x318F) return false;
        return (cp >= 0x2E80 && cp <= 0x9FFF) || (cp >= 0xF900 && cp <= 0xFAFF) || (cp >= 0xFF00 && cp <= 0xFFEF)
            || (cp >= 0x20000 && cp <= 0x3FFFF);
    }

    private static boolean mayNotBeginLine(int cp) { return MAY_NOT_BEGIN_LINE.indexOf(cp) >= 0; }

    private static boolean mayNotEndLine(int cp) { return MAY_NOT_END_LINE.indexOf(cp) >= 0; }

    // Marks after which a word too long for any line may break (links, paths, compounds).
    private static boolean breaksAfter(int cp) {
        return cp == '/' || cp == '-' || cp == '_' || cp == '.' || cp == '?' || cp == '&' || cp == '=' || cp == '\\';
    }
}
