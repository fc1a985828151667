/*
 * Converts an ActRecording to bytes and back, and refuses bytes that break a rule of the format.
 * encode writes header, frame runs, events and report through Writer; decode reads them in the
 * same order through Reader, so a change to one side needs the same change on the other. Reader
 * keeps its first error and then yields zeros, which lets the read functions run on and decode
 * check once at the end. The events are checked against the frames, so the frames must be read
 * first.
 */
#include "recording/ActRecording.h"

#include <cmath>
#include <cstring>

#include "engine/storage/Files.h"
#include "simulation/PropCount.h"

namespace game {
namespace {

constexpr char MAGIC[4] = {'J', 'S', 'A', 'C'};
// The size of one event in the file: frame 4, step 4, command, arg and arg2 1 each, value 4 and
// flight 4. It must follow encode and readEvents, since the check of the count rests on it.
constexpr std::size_t EVENT_BYTES = 19;
// A count of 4 bytes and the seconds as a double of 8.
constexpr std::size_t RUN_BYTES = 12;

// The bytes of one number read as another of the same size (std::bit_cast, which the browser
// build's standard library does not have yet).
template <typename To, typename From>
To sameBits(From v) {
    static_assert(sizeof(To) == sizeof(From));
    To out;
    // Copying the bytes is the defined way to do this; reading through a cast pointer would break
    // the aliasing rules.
    std::memcpy(&out, &v, sizeof out);
    return out;
}

class Writer {
  public:
    void u8(std::uint8_t v) { out.push_back(v); }
    void u16(std::uint16_t v) { le(v, 2); }
    void u32(std::uint32_t v) { le(v, 4); }
    void f32(float v) { u32(sameBits<std::uint32_t>(v)); }
    void f64(double v) { le(sameBits<std::uint64_t>(v), 8); }
    // The length goes first in 16 bits. encode cuts its texts to MAX_TEXT, so the length fits.
    void text(const std::string& s) {
        u16(static_cast<std::uint16_t>(s.size()));
        out.insert(out.end(), s.begin(), s.end());
    }
    std::vector<std::uint8_t> out;

  private:
    void le(std::uint64_t v, int bytes) {
        // Lowest byte first, whatever the machine's own order: 0x0102 in two bytes becomes 02 01.
        for (int i = 0; i < bytes; ++i) out.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
    }
};

// Every read checks what is left; the first failure sticks with its offset and reason.
class Reader {
  public:
    explicit Reader(std::span<const std::uint8_t> bytes) : in_(bytes) {}
    bool ok() const { return error_.empty(); }
    const std::string& error() const { return error_; }
    std::size_t left() const { return in_.size() - at_; }
    std::size_t offset() const { return at_; }
    // The offset is passed in when the value has already been read, so that the message points to
    // its start and not to the byte after it.
    void fail(const std::string& what, std::size_t at) {
        if (ok()) error_ = "offset " + std::to_string(at) + ": " + what;
    }
    void fail(const std::string& what) { fail(what, at_); }
    std::uint64_t le(int bytes) {
        // After a failure each read gives 0 and does not move. Callers therefore test ok() before
        // they judge a value, or a loop would go on over zeros.
        if (!ok()) return 0;
        if (left() < static_cast<std::size_t>(bytes)) {
            fail("expected " + std::to_string(bytes) + " more bytes, the file ends");
            return 0;
        }
        std::uint64_t v = 0;
        for (int i = 0; i < bytes; ++i) v |= std::uint64_t{in_[at_ + i]} << (8 * i);
        at_ += static_cast<std::size_t>(bytes);
        return v;
    }
    std::uint8_t u8() { return static_cast<std::uint8_t>(le(1)); }
    std::uint16_t u16() { return static_cast<std::uint16_t>(le(2)); }
    std::uint32_t u32() { return static_cast<std::uint32_t>(le(4)); }
    float f32(float lo, float hi, const char* what) {
        const std::size_t at = at_;
        const float v = sameBits<float>(u32());
        // Written as a negated test so that NaN, for which both comparisons are false, is refused
        // too.
        if (!(v >= lo && v <= hi)) fail(std::string("expected ") + what + " in range", at);
        return v;
    }
    double f64(double lo, double hi, const char* what) {
        const std::size_t at = at_;
        const double v = sameBits<double>(le(8));
        if (!(v >= lo && v <= hi)) fail(std::string("expected ") + what + " in range", at);
        return v;
    }
    std::string text() {
        const std::size_t at = at_;
        const std::size_t n = u16();
        if (n > ActRecording::MAX_TEXT) fail("expected a text of at most 4096 bytes", at);
        // The length is compared with what is left before the string is made, so a damaged length
        // cannot read past the end.
        if (ok() && n > left()) fail("expected " + std::to_string(n) + " bytes of text", at);
        if (!ok()) return {};
        std::string s(reinterpret_cast<const char*>(in_.data() + at_), n);
        at_ += n;
        return s;
    }
    // A count of records of `size` bytes each that must fit in what is left.
    std::uint32_t count(std::uint32_t most, std::size_t size, const char* what) {
        const std::size_t at = at_;
        const std::uint32_t n = u32();
        // Checking the size here keeps a false count from reserving a lot of memory. 100 events
        // need 1900 bytes, so with 1899 left the count is refused. The limit is tested first,
        // which keeps the product small.
        if (n > most || (ok() && n * size > left()))
            fail(std::string("expected a count of ") + what + " the file can hold", at);
        // 0 after a failure, so the caller's loop does not start.
        return ok() ? n : 0;
    }

  private:
    std::span<const std::uint8_t> in_;
    std::size_t at_ = 0;
    std::string error_;
};

// Which arguments each command takes; anything else is damage.
bool validEvent(const ActInput::Event& e) {
    using C = ActInput::Command;
    const std::uint8_t a = e.arg;
    // A value no command can carry marks a damaged file, even where the command ignores it.
    if (!std::isfinite(e.value)) return false;
    // Only a throw has a flight time. NaN is unequal to 0 and so fails here, while for a throw the
    // range test below stops it.
    if (e.command != C::THROW && e.flight != 0.0f) return false;
    switch (e.command) {
        case C::THROW:
            return a <= 1 && e.arg2 <= 8 && e.value >= 0.0f && e.value <= 1.0f &&
                   e.flight >= 0.0f && e.flight <= 60.0f;
        case C::TOUCH_UP:
        case C::CLEAR_HAND:
        case C::BALANCE:
        case C::PIROUETTE:
            return a <= 1 && e.arg2 == 0;
        case C::SWIPE:
            return a <= 4 && e.arg2 == 0;
        case C::HAND_SPEED:
            return a <= 1 && e.arg2 == 0 && e.value >= 0.0f && e.value <= 100.0f;
        case C::TILT:
            return a <= 3 && e.arg2 == 0 && e.value >= -2.0f && e.value <= 2.0f;
        case C::HEIGHT:
            return a == 0 && e.arg2 == 0 && e.value >= 0.0f && e.value <= 50.0f;
        case C::TIME_SCALE:
            return a == 0 && e.arg2 == 0 && e.value >= 0.0f && e.value <= 10.0f;
        default:
            // Commands without a case of their own must have all arguments at zero. A new command
            // that takes arguments needs a case above, or its recordings are refused.
            return a == 0 && e.arg2 == 0 && e.value == 0.0f;
    }
}

void readHeader(Reader& r, ActRecording& out) {
    char magic[4];
    for (char& c : magic) c = static_cast<char>(r.u8());
    // The plain numbers given to fail in this function are file offsets: the magic at 0, version
    // at 4, seed at 6, character at 10, then a byte each up to the flags at 13. A field put in
    // between moves all that follow.
    if (r.ok() && std::memcmp(magic, MAGIC, 4) != 0) r.fail("expected \"JSAC\"", 0);
    const std::uint16_t version = r.u16();
    if (r.ok() && version != ActRecording::VERSION)
        r.fail("version " + std::to_string(version) + ": this game reads version 1", 4);
    out.seed = r.u32();
    out.character = r.u8();
    if (r.ok() && out.character > 15) r.fail("expected a character index", 10);
    out.prop = r.u8();
    if (r.ok() && out.prop > 2) r.fail("expected a prop kind (0 ball, 1 ring, 2 club)", 11);
    out.props = r.u8();
    if (r.ok() && (out.props < 1 || out.props > MAX_PROPS)) r.fail("expected 1 to 14 props", 12);
    const std::uint8_t flags = r.u8();
    // Bit 0 is balance and bit 1 is midFrame, so 3 means both and anything above has an unknown
    // bit.
    if (r.ok() && flags > 3) r.fail("expected flags 0 to 3", 13);
    out.balance = (flags & 1) != 0;
    out.midFrame = (flags & 2) != 0;
    out.height = r.f32(0.0f, 50.0f, "a throw height");
    out.timeScale = r.f32(0.0f, 10.0f, "a time scale");
    // encode stored the signed number as 16 raw bits; casting back restores the sign, and a
    // negative entry is then refused.
    out.config = static_cast<std::int16_t>(r.u16());
    if (r.ok() && out.config < 0) r.fail("expected a configuration entry", 22);
    out.configName = r.text();
}

void readFrames(Reader& r, ActRecording& out) {
    const std::uint32_t runs = r.count(ActRecording::MAX_FRAMES, RUN_BYTES, "frame runs");
    // 64 bits wide, so that adding 32-bit counts from a damaged file cannot wrap round to a small
    // total.
    std::uint64_t total = 0;
    for (std::uint32_t i = 0; i < runs && r.ok(); ++i) {
        const std::size_t at = r.offset();
        ActRecording::FrameRun run;
        run.count = r.u32();
        run.seconds = r.f64(0.0, 10.0, "a frame's seconds");
        total += run.count;
        if (r.ok() && (run.count == 0 || total > ActRecording::MAX_FRAMES))
            r.fail("expected a run of 1 or more frames, four hours in all at most", at);
        // A refused run may still be added, here as with the events; decode throws the whole
        // result away on an error.
        out.frames.push_back(run);
    }
}

void readEvents(Reader& r, ActRecording& out) {
    const std::uint32_t n = r.count(ActRecording::MAX_EVENTS, EVENT_BYTES, "events");
    // Needs the runs that readFrames has filled in. Their total is within MAX_FRAMES, so the
    // 32-bit sum does not overflow.
    const std::uint32_t frames = out.frameCount();
    out.events.reserve(n);
    for (std::uint32_t i = 0; i < n && r.ok(); ++i) {
        const std::size_t at = r.offset();
        ActInput::Event e;
        e.frame = r.u32();
        e.step = r.u32();
        // The raw byte is kept beside the enum so that its range can be tested below.
        const std::uint8_t command = r.u8();
        e.command = static_cast<ActInput::Command>(command);
        e.arg = r.u8();
        e.arg2 = r.u8();
        // Read without a range, because the range depends on the command; validEvent checks it.
        e.value = sameBits<float>(r.u32());
        e.flight = sameBits<float>(r.u32());
        if (!r.ok()) break;
        // Neither frame nor step may go back, but both may repeat. After frame 10, step 20,
        // another event at 10 and 20 is fine, while frame 11 with step 19 is refused.
        const bool ordered = out.events.empty() || (out.events.back().frame <= e.frame &&
                                                    out.events.back().step <= e.step);
        if (command < 1 || command > ActInput::LAST_COMMAND || !validEvent(e))
            r.fail("expected a command with its arguments", at);
        else if (e.frame >= frames || !ordered)
            r.fail("expected events in order within the act's frames", at);
        out.events.push_back(e);
    }
}

}  // namespace

// Adds up the runs on each call, so the cost grows with how often the frame time changed.
std::uint32_t ActRecording::frameCount() const {
    std::uint32_t n = 0;
    for (const FrameRun& run : frames) n += run.count;
    return n;
}

void ActRecording::addFrame(double seconds) {
    // The times must be equal to the last bit, since a run stores one value for all its frames.
    // 0.016, 0.016, 0.017 become a run of 2 and a run of 1.
    if (!frames.empty() && frames.back().seconds == seconds)
        ++frames.back().count;
    else
        frames.push_back({1, seconds});
}

std::vector<std::uint8_t> ActRecording::encode() const {
    Writer w;
    for (char c : MAGIC) w.u8(static_cast<std::uint8_t>(c));
    w.u16(VERSION);
    w.u32(seed);
    w.u8(character);
    w.u8(prop);
    w.u8(props);
    w.u8(static_cast<std::uint8_t>((balance ? 1 : 0) | (midFrame ? 2 : 0)));
    w.f32(height);
    w.f32(timeScale);
    w.u16(static_cast<std::uint16_t>(config));
    w.text(configName.substr(0, MAX_TEXT));
    w.u32(static_cast<std::uint32_t>(frames.size()));
    for (const FrameRun& run : frames) {
        w.u32(run.count);
        w.f64(run.seconds);
    }
    w.u32(static_cast<std::uint32_t>(events.size()));
    for (const ActInput::Event& e : events) {
        w.u32(e.frame);
        w.u32(e.step);
        w.u8(static_cast<std::uint8_t>(e.command));
        w.u8(e.arg);
        w.u8(e.arg2);
        w.f32(e.value);
        w.f32(e.flight);
    }
    w.text(report.substr(0, MAX_TEXT));
    // The move is needed: a member of a local object would otherwise be copied on return.
    return std::move(w.out);
}

std::optional<ActRecording> ActRecording::decode(std::span<const std::uint8_t> bytes,
                                                 std::string* error) {
    Reader r(bytes);
    ActRecording out;
    // The error set here already makes the reads below do nothing.
    if (bytes.size() > MAX_BYTES) r.fail("expected at most 4 MiB");
    readHeader(r, out);
    readFrames(r, out);
    readEvents(r, out);
    out.report = r.text();
    // Bytes after the report count as damage, so a file with something appended is refused.
    if (r.ok() && r.left() != 0) r.fail("expected the end of the recording");
    if (!r.ok()) {
        if (error) *error = r.error();
        return std::nullopt;
    }
    return out;
}

std::optional<ActRecording> ActRecording::load(const std::string& path, std::string* error) {
    std::string why;
    const auto bytes = engine::files::readBytes(path, MAX_BYTES, &why);
    if (!bytes) {
        // Gets the same form as decode's errors, so callers see one kind of message.
        if (error) *error = "offset 0: " + why;
        return std::nullopt;
    }
    return decode(*bytes, error);
}

}  // namespace game
