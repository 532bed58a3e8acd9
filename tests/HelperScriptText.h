/*
 * Builds helper scripts as text from the inside out: hints are joined into a level's list, and
 * levels into the whole script, ready for the reader under test.
 */
#pragma once
// Tutorial scripts written the way the asset is: single quotes around keys and strings.

#include <string>
#include <vector>

namespace qv::test {

inline std::string Hint(const std::string& type, int seq, int row, int col,
                        const std::string& trigger = "MERGE", const std::string& text = "Look",
                        int rowE = 0, int colE = 0) {
    // Strings are pasted in unescaped: a single quote in the caption would end it early, so an
    // apostrophe is written as a double quote.
    return "{'Type':'" + type + "','SeqNo':" + std::to_string(seq) +
           ",'RowS':" + std::to_string(row) + ",'ColS':" + std::to_string(col) +
           ",'RowE':" + std::to_string(rowE) + ",'ColE':" + std::to_string(colE) +
           ",'MaskS':0,'MaskE':0,'Loop':0,'LoopDelay':0.0,'TriggerNext':'" + trigger +
           "','HText':'" + text + "'}";
}

inline std::string Joined(const std::vector<std::string>& parts) {
    std::string s;
    // No comma before the first part, so an empty list gives an empty array.
    for (std::size_t i = 0; i < parts.size(); ++i) s += (i ? "," : "") + parts[i];
    return s;
}

inline std::string Level(int lvl, const std::vector<std::string>& hints) {
    return "{'LvlNo':" + std::to_string(lvl) + ",'HelpData':[" + Joined(hints) + "]}";
}

inline std::string Script(const std::vector<std::string>& levels) {
    return "{'Helpers':[" + Joined(levels) + "]}";
}

}  // namespace qv::test
