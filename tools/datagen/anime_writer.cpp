/*
 * Builds an animation definition as text: a comment line, the base picture, one line per cell,
 * then the begin, loop and exit step lists, each closed by "##". Build turns that text into the
 * file form through BuildDefinitionText.
 */
#include "tools/datagen/anime_writer.h"

#include "tools/datagen/text_writer.h"

std::string CAnimeText::Text() const {
    std::string text = "/ animation: base picture, cells (file x y), then steps (cell duration)\n";
    text += "#base " + base + "\n#anime_obj\n";
    for (const Cell& c : cells) text += c.file + ", " + std::to_string(c.x) + ", " + std::to_string(c.y) + "\n";
    text += "##\n";
    // Each list writes its keyword line even when the list is empty, then one "cell<TAB>duration"
    // line per step.
    auto steps = [&](const char* keyword, const std::vector<Step>& list) {
        text += keyword;
        text += "\n";
        for (const Step& s : list) text += std::to_string(s.cell) + "\t" + std::to_string(s.duration) + "\n";
    };
    steps("#begin_anime", begin);
    steps("#loop_anime", loop);
    steps("#exit_anime", exit);
    text += "##\n";
    return text;
}

Bytes CAnimeText::Build() const { return BuildDefinitionText(Text()); }
