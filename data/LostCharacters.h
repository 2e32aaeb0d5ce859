#pragma once
// The characters of a run's files that CP932 cannot hold (𠮷, an emoji, a rare variant kanji):
// each becomes 〓 in the list, and the user is asked once per run, with the count and the first
// places, whether the list is to be made that way.
#include <string>
#include <string_view>
#include <vector>

class QObject;

namespace quillo {

class Messenger;

class LostCharacters {
public:
    // How many places the question names; the count covers all of them.
    static constexpr size_t PlacesShown = 5;

    struct Place {
        std::string fileName;   // UTF-8, for the screen
        int line = 0;           // from 1
        // As shown: 「𠮷」(U+20BB7), the character as it stood in the file with its code, or
        // 「<FF>」 its bytes in hex when it was no character.
        std::string character;
    };

    // Notes one character of line `line` of file fileName; `original` are its bytes in the file.
    void Add(const std::string& fileName, int line, std::string_view original);

    int Count() const { return count_; }
    const std::vector<Place>& FirstPlaces() const { return places_; }

    // The text in front of the question: the count, then one line per place shown.
    std::string MessagePrefix() const;

private:
    int count_ = 0;
    std::vector<Place> places_;
};

// Asks NoCp932Form (yes/no) when anything was lost; true when nothing was or the answer is yes.
bool ConfirmLostCharacters(const LostCharacters& lost, Messenger& messenger, QObject* owner);

}  // namespace quillo
