#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace app {

// An animated GIF built frame by frame in memory (giflib), each frame with its own 256
// colours, looping for ever; written whole, replacing the file only once it is complete.
class GifAnimation {
  public:
    GifAnimation(int width, int height);
    ~GifAnimation();
    GifAnimation(const GifAnimation&) = delete;
    GifAnimation& operator=(const GifAnimation&) = delete;

    // RGBA pixels, top row first, shown for `centiseconds`. False once encoding failed.
    bool addFrame(const std::vector<std::uint8_t>& rgba, int centiseconds);
    int frames() const { return frames_; }
    // Finishes the file and writes it; false (and a log line) on failure.
    bool write(const std::string& path);

  private:
    struct Encoder;
    std::unique_ptr<Encoder> encoder_;
    int width_, height_;
    int frames_ = 0;
};

}  // namespace app
