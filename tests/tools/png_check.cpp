// png_check FILE WIDTH HEIGHT: exits 0 when FILE is a PNG of that size that is not blank.
// "Not blank" means the picture has real content: many distinct colours and a spread of
// brightness, which a cleared frame or a frame of one flat colour does not have.
#define STB_IMAGE_IMPLEMENTATION
#include <stb/stb_image.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <set>

int main(int argc, char** argv) {
    if (argc != 4) {
        std::fprintf(stderr, "usage: png_check FILE WIDTH HEIGHT\n");
        return 2;
    }
    int w = 0, h = 0, channels = 0;
    unsigned char* pixels = stbi_load(argv[1], &w, &h, &channels, 3);
    if (!pixels) {
        std::fprintf(stderr, "png_check: cannot read %s: %s\n", argv[1], stbi_failure_reason());
        return 1;
    }
    const int wantW = std::atoi(argv[2]), wantH = std::atoi(argv[3]);
    std::set<unsigned> colours;
    double sum = 0, sumSq = 0;
    const long n = static_cast<long>(w) * h;
    for (long i = 0; i < n; ++i) {
        const unsigned char* p = pixels + 3 * i;
        colours.insert((p[0] << 16) | (p[1] << 8) | p[2]);
        const double y = 0.2126 * p[0] + 0.7152 * p[1] + 0.0722 * p[2];
        sum += y;
        sumSq += y * y;
    }
    stbi_image_free(pixels);
    const double mean = sum / n;
    const double spread = std::sqrt(std::max(0.0, sumSq / n - mean * mean));
    std::printf("png_check: %dx%d, %zu colours, brightness %.1f +- %.1f\n", w, h, colours.size(),
                mean, spread);
    if (w != wantW || h != wantH) {
        std::fprintf(stderr, "png_check: expected %dx%d\n", wantW, wantH);
        return 1;
    }
    if (colours.size() < 200 || spread < 8.0) {
        std::fprintf(stderr, "png_check: the picture is blank\n");
        return 1;
    }
    return 0;
}
