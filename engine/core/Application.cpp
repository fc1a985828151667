/*
 * Relays the app's life-cycle events to listeners and its platform requests to replaceable
 * callbacks, all held as process-wide state. Each request tests its callback first, since calling
 * an empty std::function throws, and otherwise logs or, for leave, falls back to minimize. An
 * address must pass the syntax check before the callback or the log fallback sees it.
 */
#include "engine/core/Application.h"

#include <cctype>

#include "engine/core/Log.h"

namespace engine {
namespace {

// Built on first call, so a backend can be set even during static initialisation.
Application::Backend& backend() {
    static Application::Backend b;
    return b;
}

// Stays set until clearCloseRequest, so a later poll still sees the request.
bool closeRequest = false;

}  // namespace

void Application::setBackend(Backend b) {
    backend() = std::move(b);
}

Event<bool>& Application::focusChanged() {
    static Event<bool> e;
    return e;
}

Event<bool>& Application::paused() {
    static Event<bool> e;
    return e;
}

Event<>& Application::quitting() {
    static Event<> e;
    return e;
}

void Application::focus(bool hasFocus) {
    focusChanged().invoke(hasFocus);
}

void Application::pause(bool isPaused) {
    paused().invoke(isPaused);
}

void Application::quit() {
    quitting().invoke();
}

void Application::requestClose() {
    closeRequest = true;
}

bool Application::closeRequested() {
    return closeRequest;
}

void Application::clearCloseRequest() {
    closeRequest = false;
}

void Application::minimize() {
    if (backend().minimize) {
        backend().minimize();
    } else {
        log::info("the app would go to the background now");
    }
}

void Application::leave() {
    if (backend().leave) {
        backend().leave();
    } else {
        minimize();
    }
}

bool Application::setClipboardText(const std::string& text) {
    if (!backend().setClipboardText) {
        log::info("no clipboard: " + text);
        return false;
    }
    return backend().setClipboardText(text);
}

bool Application::isOpenableURL(const std::string& url) {
    // http(s)://HOST[:PORT][/PATH]: a host of letters, digits, '.' and '-', a port of
    // up to five digits, and a path of printable ASCII without spaces or quotes.
    if (url.size() > 2048) return false;
    std::size_t i = url.rfind("https://", 0) == 0 ? 8 : url.rfind("http://", 0) == 0 ? 7 : 0;
    if (i == 0) return false;
    const std::size_t hostStart = i;
    // The bounds test comes first, and the cast keeps negative chars out of the cctype calls,
    // where they are undefined.
    auto is = [&](auto pred) { return i < url.size() && pred(static_cast<unsigned char>(url[i])); };
    while (is([](unsigned char c) { return std::isalnum(c) || c == '.' || c == '-'; })) ++i;
    if (i == hostStart) return false;
    if (i < url.size() && url[i] == ':') {
        const std::size_t portStart = ++i;
        while (is([](unsigned char c) { return std::isdigit(c) != 0; })) ++i;
        if (i == portStart || i - portStart > 5) return false;
    }
    if (i == url.size()) return true;
    if (url[i] != '/') return false;
    for (; i < url.size(); ++i) {
        const auto c = static_cast<unsigned char>(url[i]);
        if (c <= ' ' || c >= 0x7f || c == '"' || c == '\'' || c == '\\') return false;
    }
    return true;
}

bool Application::openURL(const std::string& url) {
    if (!isOpenableURL(url)) {
        log::error("refusing to open the address '" + url + "'");
        return false;
    }
    if (!backend().openURL) {
        log::info("no browser to open " + url);
        return false;
    }
    return backend().openURL(url);
}

}  // namespace engine
