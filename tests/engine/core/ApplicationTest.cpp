/*
 * Checks which addresses the engine accepts as web links and which as server addresses. One table
 * drives both the plain predicate and the opening call. The system handler is replaced by a lambda
 * that records what it is given, so a refused address must both return false and stay out of the
 * recording.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Application.h"
#include "engine/services/RemoteServicesClient.h"

namespace engine {
namespace {

TEST(ApplicationTest, OnlyPlainWebAddressesReachTheSystemHandler) {
    struct Case {
        const char* url;
        bool openable;
    };
    const Case cases[] = {
        {"https://example.org/privacy", true},
        {"http://127.0.0.1:8080/a/b?x=1&y=2#top", true},
        {"https://example.org", true},
        {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},
        {"https://", false},
        {"https://exa mple.org", false},
        {"https://example.org/a b", false},
        {"https://example.org/'$(reboot)'", false},
        {"https://example.org/\"x", false},
        {"https://example.org/\nx", false},
        {"--help", false},
        {"https://example.org:123456/", false},
        {"https://user@example.org/", false},
    };
    std::vector<std::string> opened;
    // The lambda holds the local vector by reference, so the backend has to be replaced again
    // before this test returns; the reset after the loop does that.
    Application::setBackend({nullptr, nullptr, [&](const std::string& u) {
                                 opened.push_back(u);
                                 return true;
                             }});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.url);
        EXPECT_EQ(Application::isOpenableURL(c.url), c.openable);
        EXPECT_EQ(Application::openURL(c.url), c.openable);
    }
    Application::setBackend({});
    // Three rows of the table are openable, so a fourth entry would mean that a refused address
    // got through.
    EXPECT_EQ(opened.size(), 3u);

    EXPECT_TRUE(services::RemoteServicesClient::isServerUrl("http://10.0.0.2:7000"));
    EXPECT_TRUE(services::RemoteServicesClient::isServerUrl("http://host:7000/"));
    EXPECT_FALSE(services::RemoteServicesClient::isServerUrl("http://host:7000/v1"));
    EXPECT_FALSE(services::RemoteServicesClient::isServerUrl("ftp://host:7000"));
}

}  // namespace
}  // namespace engine
