/*
 * Reads, checks, normalises and writes juggling patterns in siteswap notation. Reader turns text
 * into beats, validate proves that the props come out whole and that no hand catches more than it
 * throws, and reduce then cuts the pattern to its shortest repeat. A failure at any stage leaves a
 * message in error_ and skips the stages after it. An asynchronous beat uses just the RIGHT slot,
 * while a synchronous pair fills both hands of one beat and is followed by an empty beat. Parsing,
 * checking, rotating and writing rely on that layout.
 */
#include "siteswap/Siteswap.h"

#include <algorithm>
#include <cctype>
#include <numeric>

namespace game {
namespace {

// Numbers outside 0 to 12 are written in digits.
std::string countWord(int n) {
    static const char* const WORDS[] = {"no",    "one",   "two",  "three", "four",   "five",  "six",
                                        "seven", "eight", "nine", "ten",   "eleven", "twelve"};
    return n >= 0 && n <= 12 ? WORDS[n] : std::to_string(n);
}

std::string throwText(const Siteswap::Throw& t, bool synchronous) {
    std::string s(1, Siteswap::digit(t.value));
    if (synchronous && t.cross) s += 'x';
    return s;
}

std::string handText(const std::vector<Siteswap::Throw>& hand, bool synchronous) {
    // The counterpart of readHand, which stores a 0 as a hand without throws.
    if (hand.empty()) return "0";
    if (hand.size() == 1) return throwText(hand.front(), synchronous);
    std::string s = "[";
    for (const auto& t : hand) s += throwText(t, synchronous);
    return s + "]";
}

// Reads the text one character at a time, skipping spaces, and remembers where each piece
// began (counted from 1, as a player counts the characters they typed).
class Reader {
  public:
    // text_ is a view, so the caller's text must outlive the reader. quoted opens each error
    // message.
    Reader(std::string_view text, std::string quoted) : text_(text), quoted_(std::move(quoted)) {}

    // After an error this still holds the beats read before it, and parse passes them on along
    // with the message.
    std::vector<Siteswap::Beat> beats;
    bool synchronous = false;
    std::string error;

    void run() {
        bool anyPair = false, anySingle = false, starred = false;
        while (error.empty() && skipSpaces()) {
            const char c = text_[pos_];
            // Checked before anything else is read, so the star has to be the last character apart
            // from spaces.
            if (starred) return fail("nothing may follow the '*' at character " + at(starPos_));
            if (c == '*') {
                if (!anyPair)
                    return fail("'*' at character " + at(pos_) + " follows no synchronous pair");
                starred = true;
                starPos_ = pos_++;
                continue;
            }
            // Anything that does not open a pair is treated as a single throw. In "(4,4)3" the 3
            // is therefore reported as mixing the two notations.
            const bool pair = c == '(';
            if ((pair && anySingle) || (!pair && anyPair))
                return fail("the pattern mixes synchronous pairs and single throws at character " +
                            at(pos_));
            (pair ? anyPair : anySingle) = true;
            if (pair)
                readPair();
            else
                readSingle();
        }
        if (!error.empty()) return;
        if (beats.empty()) return fail("no throws");
        synchronous = anyPair;
        // Waits until the whole text is read, because the star repeats all the pairs: "(4x,2x)*"
        // becomes (4x,2x)(2x,4x).
        if (starred) mirrorAppend();
    }

  private:
    void fail(const std::string& what) {
        // The first message is kept, being the one closest to the cause.
        if (error.empty()) error = quoted_ + ": " + what;
    }
    static std::string at(std::size_t p) { return std::to_string(p + 1); }

    // Returns whether a character is left, so callers must test it before reading text_[pos_]. The
    // cast matters because isspace is undefined for negative values.
    bool skipSpaces() {
        while (pos_ < text_.size() && std::isspace(static_cast<unsigned char>(text_[pos_]))) ++pos_;
        return pos_ < text_.size();
    }

    std::string describe(std::size_t p) const {
        return "'" + std::string(1, text_[p]) + "' at character " + at(p);
    }

    // One throw value, with its "x" when synchronous; false (and an error) if none is there.
    bool readThrow(bool sync, Siteswap::Throw& out) {
        if (!skipSpaces()) {
            fail("the pattern ends where a throw was expected");
            return false;
        }
        const std::size_t start = pos_;
        const int v = Siteswap::valueOf(text_[pos_]);
        // In a single-throw pattern x is an ordinary value, 33. In a pair it is the crossing mark,
        // so it cannot start a throw.
        if (v < 0 || (sync && std::tolower(static_cast<unsigned char>(text_[pos_])) == 'x')) {
            fail(describe(pos_) + " is not a throw");
            return false;
        }
        ++pos_;
        out = {v, false};
        if (!sync) return true;
        // Spaces are skipped first, so "4 x" reads the same as "4x".
        if (skipSpaces() && std::tolower(static_cast<unsigned char>(text_[pos_])) == 'x') {
            out.cross = true;
            ++pos_;
        }
        // Tested after the x is read, so that the message can quote the throw in full, as in "3x".
        if (v % 2 != 0) {
            fail("the " + throwText(out, true) + " at character " + at(start) +
                 " is odd: a synchronous throw takes an even number of beats");
            return false;
        }
        if (v == 0 && out.cross) {
            fail("the 0x at character " + at(start) + " throws nothing across");
            return false;
        }
        return true;
    }

    // A throw or a bracketed multiplex: the props one hand lets go of on one beat.
    bool readHand(bool sync, std::vector<Siteswap::Throw>& hand) {
        if (!skipSpaces()) {
            fail("the pattern ends where a throw was expected");
            return false;
        }
        if (text_[pos_] != '[') {
            Siteswap::Throw t;
            if (!readThrow(sync, t)) return false;
            // A 0 is valid but leaves the hand empty, so later code can take the size of a hand as
            // the number of props thrown.
            if (t.value > 0) hand.push_back(t);
            return true;
        }
        const std::size_t open = pos_++;
        while (true) {
            if (!skipSpaces()) {
                fail("the '[' at character " + at(open) + " is never closed");
                return false;
            }
            if (text_[pos_] == ']') break;
            // Caught here to name the open bracket; readThrow would merely say that the character
            // is not a throw.
            if (text_[pos_] == '[' || text_[pos_] == '(') {
                fail(describe(pos_) + " opens inside the '[' at character " + at(open));
                return false;
            }
            const std::size_t start = pos_;
            Siteswap::Throw t;
            if (!readThrow(sync, t)) return false;
            if (t.value == 0) {
                fail("the 0 at character " + at(start) + " in brackets throws nothing");
                return false;
            }
            hand.push_back(t);
        }
        ++pos_;
        if (hand.empty()) {
            fail("the brackets at character " + at(open) + " hold no throws");
            return false;
        }
        if (static_cast<int>(hand.size()) > Siteswap::MAX_MULTIPLEX) {
            fail("the brackets at character " + at(open) + " throw " + std::to_string(hand.size()) +
                 " props from one hand, at most " + std::to_string(Siteswap::MAX_MULTIPLEX));
            return false;
        }
        // A fixed order makes [34] and [43] equal, which the comparisons in reduce and text depend
        // on.
        std::sort(hand.begin(), hand.end(), [](const auto& a, const auto& b) { return b < a; });
        return true;
    }

    // Hands alternate by themselves in this notation, so the throw goes into the RIGHT slot
    // whichever hand will make it.
    void readSingle() {
        Siteswap::Beat beat;
        if (readHand(false, beat.hands[Siteswap::RIGHT])) beats.push_back(beat);
    }

    void readPair() {
        const std::size_t open = pos_++;
        Siteswap::Beat beat;
        if (!readHand(true, beat.hands[Siteswap::LEFT])) return;
        // When the text has run out, pos_ equals its size. The message then reports an unclosed
        // pair instead of describing a character that is not there.
        if (!skipSpaces() || text_[pos_] != ',') {
            return fail(pos_ < text_.size()
                            ? describe(pos_) + " where the pair at character " + at(open) +
                                  " needs a ',' between its hands"
                            : "the '(' at character " + at(open) + " is never closed");
        }
        ++pos_;
        if (!readHand(true, beat.hands[Siteswap::RIGHT])) return;
        if (!skipSpaces() || text_[pos_] != ')') {
            return fail(pos_ < text_.size()
                            ? describe(pos_) + " where the pair at character " + at(open) +
                                  " should close with ')'"
                            : "the '(' at character " + at(open) + " is never closed");
        }
        ++pos_;
        // The pair and the empty beat after it make up two beats. "(4,4)" therefore adds up to 8
        // over a period of 2, which is 4 props.
        beats.push_back(beat);
        beats.emplace_back();  // the beat between two synchronous throws
    }

    // "*": the pattern again with the hands swapped.
    void mirrorAppend() {
        // The length is taken before the loop because beats grows inside it.
        const std::size_t n = beats.size();
        for (std::size_t i = 0; i < n; ++i) {
            // A copy, since push_back may move the vector's storage and would leave a reference
            // dangling.
            Siteswap::Beat b = beats[i];
            std::swap(b.hands[0], b.hands[1]);
            beats.push_back(b);
        }
    }

    std::string_view text_;
    std::string quoted_;
    std::size_t pos_ = 0;
    std::size_t starPos_ = 0;
};

}  // namespace

// Expects 0 to 35: 10 gives 'a' and 35 gives 'z'. There is no range check.
char Siteswap::digit(int value) {
    if (value < 10) return static_cast<char>('0' + value);
    return static_cast<char>('a' + (value - 10));
}

// The inverse of digit, accepting either case; -1 means the character is no throw value.
int Siteswap::valueOf(char c) {
    const int l = std::tolower(static_cast<unsigned char>(c));
    if (l >= '0' && l <= '9') return l - '0';
    if (l >= 'a' && l <= 'z') return l - 'a' + 10;
    return -1;
}

Siteswap Siteswap::parse(std::string_view text) {
    Reader reader(text, "\"" + std::string(text) + "\"");
    reader.run();
    Siteswap s;
    s.synchronous_ = reader.synchronous;
    s.beats_ = std::move(reader.beats);
    s.error_ = reader.error;
    // Checks the pattern only after a clean read. Reader reports an empty pattern as an error, so
    // validate does not divide by a period of zero.
    if (s.error_.empty()) s.validate("\"" + std::string(text) + "\"");
    return s;
}

// Reader's checks on single throws, such as even values in synchronous beats, are not repeated
// here. The caller must supply beats that keep them, with each hand sorted as readHand leaves it.
Siteswap Siteswap::fromBeats(std::vector<Beat> beats, bool synchronous) {
    Siteswap s;
    s.beats_ = std::move(beats);
    s.synchronous_ = synchronous;
    if (s.beats_.empty())
        s.error_ = "\"\": no throws";
    else
        s.validate("\"" + s.text() + "\"");
    return s;
}

void Siteswap::validate(const std::string& quoted) {
    int sum = 0;
    for (const auto& b : beats_)
        for (const auto& h : b.hands)
            for (const auto& t : h) sum += t.value;
    const int p = period();
    // The average throw is the number of props: 531 gives 9 / 3 = 3, while 54 gives 9 / 2 and is
    // refused.
    if (sum % p != 0) {
        error_ = quoted + ": the throws add up to " + std::to_string(sum) + " over " +
                 std::to_string(p) + " beats, not a whole number of props";
        return;
    }
    error_ = landingError(quoted);
    if (!error_.empty()) return;
    // Computed before reduce, which shortens the period that sum belongs to.
    props_ = sum / p;
    reduce();
}

// Every beat (and, when synchronous, every hand) must catch exactly as many props as it
// throws: the landing sites of one period are a permutation of its throws.
std::string Siteswap::landingError(const std::string& quoted) const {
    const int p = period();
    struct Arrival {
        int beat, hand;
        Throw t;
    };
    // Each beat has one landing slot, or two when synchronous.
    const int handsUsed = synchronous_ ? 2 : 1;
    std::vector<std::vector<Arrival>> arrivals(static_cast<std::size_t>(p * handsUsed));
    int total = 0;
    // Hands in the order they are written: (left, right).
    const auto handAt = [&](int k) { return synchronous_ && k == 0 ? LEFT : RIGHT; };
    for (int i = 0; i < p; ++i)
        for (int k = 0; k < handsUsed; ++k)
            for (const auto& t :
                 beats_[static_cast<std::size_t>(i)].hands[static_cast<std::size_t>(handAt(k))]) {
                const int h = handAt(k);
                // Landings wrap around the period. In 531 the throws land on beats 2, 1 and 0,
                // counted from 0, so each beat receives one. In 543 the three of them land on beat
                // 2.
                const int to = (i + t.value) % p;
                const int hand = synchronous_ && t.cross ? 1 - h : h;
                // With one hand in use there is one slot per beat, so this index relies on RIGHT
                // being 0.
                arrivals[static_cast<std::size_t>(to * handsUsed + hand)].push_back({i, h, t});
                ++total;
            }
    for (int j = 0; j < p; ++j) {
        for (int k = 0; k < handsUsed; ++k) {
            const int h = handAt(k);
            const auto& in = arrivals[static_cast<std::size_t>(j * handsUsed + h)];
            const int out = static_cast<int>(
                beats_[static_cast<std::size_t>(j)].hands[static_cast<std::size_t>(h)].size());
            // Looking for a surplus is enough: as many props land as are thrown, so a beat that
            // receives too few implies another that receives too many.
            if (static_cast<int>(in.size()) <= out) continue;
            // Shortens the message for cases such as 543. With two throws or fewer, naming them
            // individually is still readable.
            if (static_cast<int>(in.size()) == total && total > 2 && out <= 1)
                return quoted + ": all " + countWord(total) + " throws land on the same beat";
            // Lists the colliding throws. Synchronous ones are located by pair, and as a pair
            // spans two beats, beat index 2 belongs to pair 2.
            std::string who;
            for (std::size_t n = 0; n < in.size(); ++n) {
                if (n > 0) who += n + 1 == in.size() ? " and " : ", ";
                who += "the " + throwText(in[n].t, synchronous_);
                if (synchronous_)
                    who += std::string(" of the ") + (in[n].hand == LEFT ? "left" : "right") +
                           " hand in pair " + std::to_string(in[n].beat / 2 + 1);
                else
                    who += " at beat " + std::to_string(in[n].beat + 1);
            }
            const std::string where =
                synchronous_ ? std::string(" in the ") + (h == LEFT ? "left" : "right") + " hand"
                             : std::string();
            // More props arrive than leave at this point, so a single arrival means that the hand
            // throws nothing.
            if (in.size() == 1)
                return quoted + ": " + who + " lands" + where + " on beat " +
                       std::to_string(j + 1) + ", which throws nothing";
            if (out <= 1) return quoted + ": " + who + " land" + where + " on the same beat";
            return quoted + ": " + who + " land" + where + " on beat " + std::to_string(j + 1) +
                   ", which throws only " + countWord(out);
        }
    }
    return {};
}

// Tries the shortest length first and tests just the divisors of the period, so 5151 becomes 51.
// Synchronous patterns shrink in steps of two, which keeps each pair together with its empty beat.
void Siteswap::reduce() {
    const int p = period();
    const int step = synchronous_ ? 2 : 1;
    for (int d = step; d < p; d += step) {
        if (p % d != 0) continue;
        bool repeats = true;
        for (int i = d; i < p && repeats; ++i)
            repeats =
                beats_[static_cast<std::size_t>(i)] == beats_[static_cast<std::size_t>(i % d)];
        if (repeats) {
            beats_.resize(static_cast<std::size_t>(d));
            return;
        }
    }
}

int Siteswap::maxValue() const {
    int m = 0;
    for (const auto& b : beats_)
        for (const auto& h : b.hands)
            for (const auto& t : h) m = std::max(m, t.value);
    return m;
}

// True as soon as one hand lets go of two or more props on the same beat.
bool Siteswap::hasMultiplex() const {
    for (const auto& b : beats_)
        for (const auto& h : b.hands)
            if (h.size() > 1) return true;
    return false;
}

std::string Siteswap::text() const {
    std::string s;
    if (!synchronous_) {
        for (const auto& b : beats_) s += handText(b.hands[RIGHT], false);
        return s;
    }
    const std::size_t n = beats_.size();
    // A second half that is the first with the hands swapped is written with '*'.
    std::size_t shown = n;
    // Half the pattern must itself consist of whole pairs, hence a multiple of four beats.
    // (4x,2x)(2x,4x) has four and is written "(4x,2x)*", while (4,4) has two and gets no star.
    if (n % 4 == 0) {
        bool mirrored = true;
        for (std::size_t i = 0; i < n / 2 && mirrored; ++i)
            mirrored = beats_[i].hands[0] == beats_[i + n / 2].hands[1] &&
                       beats_[i].hands[1] == beats_[i + n / 2].hands[0];
        if (mirrored) shown = n / 2;
    }
    // Steps over the empty beat after each pair, which parsing puts back.
    for (std::size_t i = 0; i < shown; i += 2)
        s += "(" + handText(beats_[i].hands[LEFT], true) + "," +
             handText(beats_[i].hands[RIGHT], true) + ")";
    if (shown < n) s += "*";
    return s;
}

// Picks the greatest text among the rotations of the pattern and of its mirror image, so 315, 153
// and 531 share the form 531. Letters compare above digits, in line with their values.
Siteswap Siteswap::canonical() const {
    Siteswap best = *this;
    std::string bestText = text();
    // A synchronous pattern has to start on a pair, not on the empty beat after it.
    const int step = synchronous_ ? 2 : 1;
    for (const Siteswap& m : {*this, mirrored()}) {
        for (int r = 0; r < period(); r += step) {
            Siteswap t = m.rotated(r);
            std::string written = t.text();
            if (written > bestText) {
                best = std::move(t);
                bestText = std::move(written);
            }
        }
    }
    return best;
}

Siteswap Siteswap::mirrored() const {
    Siteswap m = *this;
    // Asynchronous beats do not record a hand, so their mirror image is the same pattern.
    if (synchronous_)
        for (auto& b : m.beats_) std::swap(b.hands[0], b.hands[1]);
    return m;
}

Siteswap Siteswap::rotated(int shift) const {
    Siteswap r = *this;
    const int p = period();
    // A pattern without beats is returned as it is, since the modulo below would divide by zero.
    if (p == 0) return r;
    // Brings negative shifts into range: with a period of 3, a shift of -1 becomes 2.
    const int s = ((shift % p) + p) % p;
    std::rotate(r.beats_.begin(), r.beats_.begin() + s, r.beats_.end());
    return r;
}

}  // namespace game
