/*
 * Pins down the contents of the trick catalogue for each prop count: how many entries it has and
 * the order in which they are tried. Order is behaviour here, since the earlier entry wins when
 * two rules fit the same throws. Inserting or moving a trick in the handler therefore means
 * updating these lists too.
 */
#include <vector>

#include <gtest/gtest.h>

#include "tricks/TrickHandler.h"

namespace game {
namespace {

using TT = TrickHandler::TrickType;

// Gives the trick types in the order they are tried, or an empty list when init() has not built
// that catalogue.
std::vector<TT> catalogueOrder(const TrickHandler& handler, int props) {
    std::vector<TT> order;
    const auto& catalogue = handler.allTricks[TrickHandler::getCurrentTricksIndex(props)];
    if (!catalogue) return order;
    for (const auto& entry : *catalogue) order.push_back(entry.first);
    return order;
}

TEST(TrickCatalogue, SizesPerCountIncludeBalance) {
    TrickHandler handler;
    const std::vector<std::pair<int, int>> sizes = {{3, 15}, {4, 14}, {5, 13}, {6, 8},
                                                    {7, 7},  {8, 7},  {14, 7}};
    for (auto [props, size] : sizes) {
        handler.init(props);
        EXPECT_EQ(handler.getNumberTricks(props), size) << props << " props";
        EXPECT_EQ(catalogueOrder(handler, props).back(), TT::Balance) << props << " props";
    }
}

// One handler builds all six counts, so the test also shows that a later init() leaves earlier
// catalogues alone.
TEST(TrickCatalogue, TrialOrderPerCount) {
    TrickHandler handler;
    for (int n = 3; n <= 8; ++n) handler.init(n);
    // T_801 has to stay ahead of Box, with which it shares a rule.
    EXPECT_EQ(
        catalogueOrder(handler, 3),
        (std::vector<TT>{TT::Shower, TT::Snake, TT::BalanceSnake, TT::BalanceHalfShower, TT::T_801,
                         TT::T_4413, TT::T_44133, TT::Box, TT::HalfBox, TT::MagicBox, TT::T_423,
                         TT::Cascade, TT::Infinity, TT::OneHand, TT::Balance}));
    // FountainSynced comes before the plain Fountain, as it does for six and eight props; the
    // other way round, the plain one could claim synced throws first.
    EXPECT_EQ(catalogueOrder(handler, 4),
              (std::vector<TT>{TT::Shower, TT::Snake, TT::BalanceSnake, TT::SprungCascade,
                               TT::HalfBox, TT::Box, TT::T_555144, TT::FountainSynced, TT::Fountain,
                               TT::CascadeSkip, TT::T_552, TT::T_55550, TT::OneHand, TT::Balance}));
    EXPECT_EQ(catalogueOrder(handler, 5),
              (std::vector<TT>{TT::Shower, TT::Snake, TT::BalanceSnake, TT::HalfBox, TT::Box,
                               TT::Slice, TT::SprungFountain, TT::T_771, TT::Cascade, TT::Infinity,
                               TT::FountainSkip, TT::OneHand, TT::Balance}));
    EXPECT_EQ(catalogueOrder(handler, 6),
              (std::vector<TT>{TT::Shower, TT::Snake, TT::SprungCascade, TT::FountainSynced,
                               TT::Fountain, TT::CascadeSkip, TT::OneHand, TT::Balance}));
    EXPECT_EQ(catalogueOrder(handler, 7),
              (std::vector<TT>{TT::Shower, TT::Snake, TT::Cascade, TT::Infinity, TT::FountainSkip,
                               TT::OneHand, TT::Balance}));
    EXPECT_EQ(catalogueOrder(handler, 8),
              (std::vector<TT>{TT::Shower, TT::Snake, TT::FountainSynced, TT::Fountain,
                               TT::CascadeSkip, TT::OneHand, TT::Balance}));
}

}  // namespace
}  // namespace game
