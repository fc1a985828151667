#include <algorithm>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "audience/AudioManager.h"
#include "audience/Crowd.h"
#include "audience/Spectator.h"
#include "audience/Tear.h"
#include "engine/animation/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/NullAudioMixer.h"
#include "engine/core/Node.h"
#include "engine/core/Scene.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Text3D.h"
#include "engine/ui/Toggle.h"
#include "game/AchievementHandler.h"
#include "game/Autoplayer.h"
#include "game/GameManager.h"
#include "game/PatternLibrary.h"
#include "localization/Localization.h"
#include "presentation/AudioFade.h"
#include "scene/GameFlow.h"
#include "scene/GameScene.h"
#include "scene/GameScreen.h"
#include "simulation/Juggler.h"
#include "tricks/TrickHandler.h"

namespace game {
namespace {

using Played = engine::NullAudioMixer::Played;

// The whole game with the sound on and a mixer that records what it is asked to play.
struct AudienceFixture {
    engine::NullAudioMixer* mixer = nullptr;
    engine::Scene scene;
    GameScene gs;
    GameScreen screen;
    GameFlow flow;
    Crowd* crowd = nullptr;

    AudienceFixture() {
        mixer = &static_cast<engine::NullAudioMixer&>(
            engine::AudioMixer::install(std::make_unique<engine::NullAudioMixer>()));
        scene.input().setScreenSize(1280, 720);
        gs = buildGameScene(scene);
        screen = buildGameScreen(scene, gs);
        flow = buildGameFlow(scene, gs, screen);
        frames(3);
        setSound(true);
        crowd = scene.findComponent<Crowd>(true);
    }
    ~AudienceFixture() {
        GameManager::resetStatics();
        engine::AudioMixer::install(nullptr);
    }

    void frames(int n) {
        for (int i = 0; i < n; ++i) scene.frame(1.0 / 60.0);
    }
    // As the sound switch does it.
    void setSound(bool on) {
        GameManager::sound = on;
        for (auto* source : scene.findComponents<engine::AudioSource>(true)) source->setMute(!on);
    }
    // Level 1's first challenge, under way.
    void startChallenge(bool balance = false) {
        gs.gameManager->startShow(1);
        GameManager::getAchievement()->balance = balance;
        gs.gameManager->startGame(true);
        frames(2);
    }
    std::vector<Played> oneShots(const std::string& clip) const {
        std::vector<Played> out;
        for (const Played& p : mixer->playedClip(clip))
            if (p.oneShot) out.push_back(p);
        return out;
    }
    // The spectators that clap aloud.
    std::size_t heard() const {
        std::size_t n = 0;
        for (const auto& s : crowd->spectators) n += s->sound ? 1u : 0u;
        return n;
    }
    std::vector<Spectator*> spectators() const {
        std::vector<Spectator*> out;
        for (const auto& s : crowd->spectators) out.push_back(s.get());
        return out;
    }
    // Every state each spectator's animator passes through over `seconds`.
    std::vector<std::set<std::string>> statesOver(float seconds) {
        std::vector<std::set<std::string>> seen(crowd->spectators.size());
        for (int f = 0; f < static_cast<int>(seconds * 60.0f); ++f) {
            frames(1);
            for (std::size_t i = 0; i < seen.size(); ++i)
                seen[i].insert(crowd->spectators[i]->animator->getCurrentStateName(0));
        }
        return seen;
    }
};

bool visitedAny(const std::set<std::string>& states, const std::string& prefix) {
    return std::any_of(states.begin(), states.end(),
                       [&](const std::string& s) { return s.rfind(prefix, 0) == 0; });
}

TEST(Audience, TheChallengeStageHasACrowdOfSpectatorsOnItsStands) {
    AudienceFixture f;
    ASSERT_NE(f.crowd, nullptr);
    EXPECT_EQ(f.gs.gameManager->crowd.get(), f.crowd);
    EXPECT_GE(f.crowd->spectators.size(), 30u);
    for (Spectator* s : f.spectators()) {
        ASSERT_NE(s, nullptr);
        EXPECT_NE(s->animator.get(), nullptr);
        EXPECT_EQ(s->sound.get() != nullptr, s->audioFader.get() != nullptr);
    }
    // Enough to sound like a crowd, few enough to leave the mixer room for the act.
    EXPECT_GE(f.heard(), 10u);
    EXPECT_LE(f.heard(), 20u);
    // Only in challenges.
    EXPECT_FALSE(f.crowd->isActiveAndEnabled());
    f.startChallenge();
    EXPECT_TRUE(f.crowd->isActiveAndEnabled());
}

// Further away a figure is drawn coarser: each of its pieces has a level with fewer
// triangles and the same outline (the renderer picks levels by the bounds' size on screen,
// and a level that shrank or grew would pop), used only below the near size.
TEST(Audience, SpectatorsFurtherAwayAreDrawnWithFewerTriangles) {
    AudienceFixture f;
    int pieces = 0;
    for (Spectator* s : f.spectators()) {
        for (auto* r : s->node().getComponentsInChildren<engine::MeshRenderer>(true)) {
            ++pieces;
            ASSERT_EQ(r->lods.size(), 1u);
            const engine::Mesh& near = *r->mesh;
            const engine::Mesh& far = *r->lods[0].mesh;
            EXPECT_LT(far.triangleCount() * 4, near.triangleCount() * 3);
            EXPECT_LT(glm::length(far.bounds.size() - near.bounds.size()), 0.03f);
            EXPECT_LT(glm::length(far.bounds.center - near.bounds.center), 0.03f);
            EXPECT_EQ(r->meshForPixels(r->lods[0].maxPixels * 2.0f).get(), &near);
            EXPECT_EQ(r->meshForPixels(r->lods[0].maxPixels * 0.5f).get(), &far);
        }
    }
    EXPECT_EQ(pieces, 3 * static_cast<int>(f.spectators().size()));
}

// The stage display names a trick, or counts the streak at the challenge's target: every
// spectator claps within two seconds, each at a moment of its own. In practice nobody does.
TEST(Audience, ApplaudsATrickNameOrAStreakCountShownInAChallenge) {
    enum class Shown { Name, Count };
    struct Case {
        Shown shown;
        bool challenge;
    };
    for (const Case c :
         {Case{Shown::Name, true}, Case{Shown::Count, true}, Case{Shown::Name, false}}) {
        SCOPED_TRACE(std::string(c.shown == Shown::Name ? "name" : "count") +
                     (c.challenge ? " in a challenge" : " in practice"));
        AudienceFixture f;
        if (c.challenge) {
            f.startChallenge();
        } else {
            f.gs.gameManager->startPractice();
            f.frames(2);
        }
        f.frames(4 * 60);  // everybody sat down and swaying
        f.mixer->clear();
        TrickHandler& th = *f.gs.trickHandler;
        if (c.shown == Shown::Name) {
            // A three-ball cascade as the juggler reports it, until its name goes up.
            th.clear();
            for (int i = 0; i < 6; ++i) {
                th.addThrow(ThrowType::CROSS, i % 2 == 0);
                th.countTrick(th.evaluateTrick(3, i % 2 == 0, ThrowType::CROSS, false), 10);
            }
        } else {
            th.showTrick(10, 10, true);
        }
        const auto seen = f.statesOver(2.2f);
        const auto claps = f.oneShots("clapping");
        if (!c.challenge) {
            EXPECT_TRUE(claps.empty());
            for (const auto& states : seen) EXPECT_FALSE(visitedAny(states, "Applause"));
            continue;
        }
        std::set<engine::AudioMixer::SourceId> sources;
        for (const Played& p : claps) sources.insert(p.source);
        EXPECT_EQ(sources.size(), f.heard()) << "each spectator claps once";
        EXPECT_EQ(claps.size(), f.heard());
        for (const auto& states : seen) EXPECT_TRUE(visitedAny(states, "Applause"));
    }
}

// Level 2's first challenge asks for 10 catches: juggled in a real act, the streak reaches
// 10, the stage shows "10 throws", and every spectator applauds it. (With the catch switch off the
// act goes on past its goal, so no celebration of the win comes in between.)
TEST(Audience, ALevelTwoActShowsTheStreakAtItsTargetAndTheAudienceApplauds) {
    AudienceFixture f;
    f.gs.gameManager->startShow(2);
    const AchievementHandler* a = GameManager::getAchievement();
    ASSERT_NE(a, nullptr);
    ASSERT_EQ(a->minimumCatches, 10);
    ASSERT_EQ(a->numberOfObjects, 3);
    f.gs.gameManager->catchToggle->setIsOn(false);
    f.gs.gameManager->startGame(true);
    f.frames(4 * 60);  // everybody sat down and swaying
    Autoplayer bot(f.scene, *f.gs.juggler,
                   PatternLibrary::atHeight(*PatternLibrary::shared().forBot("cascade", 3),
                                            GameManager::getHeight()),
                   JugglerObject::Type::BALL, f.gs.propTemplates);
    auto frame = [&] {
        bot.beforeFrame();
        f.scene.frame(1.0 / 60.0);
        bot.afterFrame();
    };
    // The stage counts a streak in throws ("10 throws").
    const std::string ten = Localization::HasTranslation("X_THROWS")
                                ? Localization::format(Localization::Translate("X_THROWS"), {"10"})
                                : std::string("10");
    auto numberShown = [&] {
        for (auto* t : f.scene.findComponents<engine::Text3D>())
            if (t->isActiveAndEnabled() && t->text == ten) return true;
        return false;
    };
    bool shown = false;
    for (int i = 0; i < 60 * 30 && !shown; ++i) {
        f.mixer->clear();
        frame();
        shown = numberShown();
    }
    ASSERT_TRUE(shown) << "the streak of 10 never showed: streak "
                       << f.gs.trickHandler->getCurrentStreak() << ", catches "
                       << GameManager::catches << ", drops " << bot.drops() << ", releases "
                       << bot.releases();
    EXPECT_EQ(f.gs.trickHandler->getCurrentStreak(), 10);
    std::vector<std::set<std::string>> seen(f.crowd->spectators.size());
    for (int i = 0; i < 132; ++i) {  // 2.2 s: every spectator's delay has passed
        frame();
        for (std::size_t s = 0; s < seen.size(); ++s)
            seen[s].insert(f.crowd->spectators[s]->animator->getCurrentStateName(0));
    }
    EXPECT_EQ(f.oneShots("clapping").size(), f.heard()) << "each spectator that claps aloud, once";
    for (const auto& states : seen) EXPECT_TRUE(visitedAny(states, "Applause"));
}

// Each spectator waits its own random time: the claps come spread over the two seconds,
// not all in one frame.
TEST(Audience, EachSpectatorStartsAfterADelayOfItsOwn) {
    AudienceFixture f;
    f.startChallenge();
    f.mixer->clear();
    f.crowd->applaud();
    std::map<int, int> claps;  // frame → claps started in it
    std::size_t before = 0;
    for (int frame = 0; frame < 130; ++frame) {
        f.frames(1);
        const std::size_t now = f.oneShots("clapping").size();
        if (now > before) claps[frame] = static_cast<int>(now - before);
        before = now;
    }
    EXPECT_EQ(before, f.heard()) << "all within two seconds";
    ASSERT_FALSE(claps.empty());
    EXPECT_GT(claps.size(), f.heard() / 2) << "too many clap in step";
    EXPECT_GE(claps.rbegin()->first - claps.begin()->first, 60);
}

// A second request 0.1 s after the first replaces it: only the second applause is played.
// A spectator without an animator still claps.
TEST(Audience, ASecondApplauseReplacesThePendingOne) {
    for (bool animated : {true, false}) {
        SCOPED_TRACE(animated ? "animated" : "without an animator");
        AudienceFixture f;
        f.startChallenge();
        f.frames(4 * 60);
        Spectator& s = *f.crowd->spectators.front();
        if (!animated) s.animator = nullptr;
        engine::Animator* animator = f.crowd->spectators[1]->animator.get();
        f.mixer->clear();
        s.applaud(0.5f, 0);
        f.frames(6);
        s.applaud(0.5f, 1);
        std::set<std::string> states;
        for (int i = 0; i < 90; ++i) {
            f.frames(1);
            if (animated) states.insert(s.animator->getCurrentStateName(0));
        }
        int mine = 0;
        for (const Played& p : f.oneShots("clapping")) mine += p.source == s.sound->sourceId();
        EXPECT_EQ(mine, 1);
        if (animated) {
            EXPECT_TRUE(states.count("Applause1"));
            EXPECT_FALSE(states.count("Applause0"));
        }
        EXPECT_NE(animator, nullptr);
    }
}

// A won challenge: a cheer at full volume and everybody up celebrating. A lost one: a
// groan at half volume and nobody celebrates.
TEST(Audience, CelebratesAWinAndGroansAtALoss) {
    for (bool won : {true, false}) {
        SCOPED_TRACE(won ? "won" : "lost");
        AudienceFixture f;
        f.startChallenge();
        f.frames(4 * 60);
        f.mixer->clear();
        AchievementHandler* a = GameManager::getAchievement();
        ASSERT_NE(a, nullptr);
        if (won) {
            a->setDone(true);
            GameManager::catches = a->minimumCatches;
        } else {
            GameManager::catches = 0;
        }
        ASSERT_TRUE(f.gs.juggler->isHoldingAll());
        f.gs.gameManager->onGameOver();
        const auto seen = f.statesOver(3.0f);
        const auto cheers = f.oneShots("cheer");
        const auto groans = f.oneShots("oh");
        const auto reaction = f.crowd->crowdReaction->sourceId();
        if (won) {
            ASSERT_EQ(cheers.size(), 1u);
            EXPECT_EQ(cheers[0].source, reaction);
            EXPECT_FLOAT_EQ(cheers[0].volume, 1.0f);
            EXPECT_TRUE(groans.empty());
            EXPECT_EQ(f.oneShots("clapping").size(), f.heard());
            for (const auto& states : seen) EXPECT_TRUE(visitedAny(states, "Celebration"));
        } else {
            ASSERT_EQ(groans.size(), 1u);
            EXPECT_EQ(groans[0].source, reaction);
            EXPECT_FLOAT_EQ(groans[0].volume, 0.5f);
            EXPECT_TRUE(cheers.empty());
            for (const auto& states : seen) EXPECT_FALSE(visitedAny(states, "Celebration"));
        }
    }
}

// On the ball the crowd stands higher, by its `height`, over half the character's
// reference height; when the ball throws the character off the crowd gasps, then groans at
// the lost challenge.
TEST(Audience, RisesForAnActOnTheBallAndGaspsWhenTheBallFalls) {
    AudienceFixture f;
    f.crowd->height = 1.0f;
    f.gs.juggler->adjustedHeight = 2.0f;
    for (bool ball : {true, false}) {
        f.crowd->init(ball);
        EXPECT_FLOAT_EQ(f.crowd->node().localPosition().y, ball ? 2.0f : 1.0f);
    }
    f.gs.juggler->adjustedHeight = 1.08f;
    f.crowd->height = Juggler::BALL_HEIGHT;
    f.startChallenge(true);
    ASSERT_TRUE(f.gs.juggler->hasBall());
    EXPECT_FLOAT_EQ(f.crowd->node().localPosition().y, Juggler::BALL_HEIGHT + 0.54f);
    f.mixer->clear();
    // Nobody steers: the ball tips over within a few seconds.
    for (int i = 0; i < 6 * 60 && f.oneShots("gasp").empty(); ++i) f.frames(1);
    const auto gasps = f.oneShots("gasp");
    ASSERT_EQ(gasps.size(), 1u);
    EXPECT_EQ(gasps[0].source, f.crowd->crowdReaction->sourceId());
    EXPECT_TRUE(f.gs.juggler->hasFallen());
    f.frames(10);
    EXPECT_EQ(f.oneShots("oh").size(), 1u);
}

// The murmur runs while the challenge stage shows, only with the sound on.
TEST(Audience, ChattersOnlyWithTheSoundOn) {
    for (bool sound : {true, false}) {
        SCOPED_TRACE(sound ? "sound on" : "sound off");
        AudienceFixture f;
        f.setSound(sound);
        f.startChallenge();
        const Played* voice = f.mixer->voiceOf(f.crowd->chatter->sourceId());
        if (sound) {
            ASSERT_NE(voice, nullptr);
            EXPECT_EQ(voice->clip, "chatter");
            EXPECT_TRUE(voice->loop);
        } else {
            EXPECT_EQ(voice, nullptr);
        }
        // Sound off: no reaction, no clapping.
        f.mixer->clear();
        f.crowd->celebrate();
        f.frames(150);
        EXPECT_EQ(f.oneShots("cheer").size(), sound ? 1u : 0u);
        EXPECT_EQ(f.oneShots("clapping").empty(), !sound);
        f.gs.gameManager->exitGame();
        f.frames(1);
        EXPECT_EQ(f.mixer->voiceOf(f.crowd->chatter->sourceId()), nullptr) << "left the stage";
    }
}

// Slow motion lowers every effect played through the shared player.
TEST(Audience, AtHalfTimeScaleEveryOneShotPlaysAtHalfPitch) {
    AudienceFixture f;
    f.startChallenge();
    f.scene.time().setTimeScale(0.5f);
    f.mixer->clear();
    f.crowd->gasp();
    AudioManager::playOneShot(AudioManager::CLAP);
    f.crowd->spectators.front()->applaudAudio();
    ASSERT_EQ(f.mixer->played().size(), 3u);
    for (const Played& p : f.mixer->played()) EXPECT_FLOAT_EQ(p.pitch, 0.5f) << p.clip;
}

// The character's tear comes when it cries and goes when the act is cleared.
TEST(Audience, ATearWhileTheCharacterCries) {
    AudienceFixture f;
    f.gs.gameManager->startPractice();
    f.frames(2);
    Tear* tear = f.gs.juggler->node().parent()->getComponentInChildren<Tear>();
    ASSERT_NE(tear, nullptr);
    ASSERT_NE(tear->tearEffect.get(), nullptr);
    EXPECT_FALSE(tear->tearEffect->activeSelf());
    f.gs.juggler->stopJuggling();
    f.gs.juggler->cry();
    ASSERT_NE(tear->tear.get(), nullptr);
    EXPECT_TRUE(tear->tear->activeInHierarchy());
    EXPECT_EQ(tear->tear->parent(), &tear->node());
    f.gs.juggler->cry();  // one tear at a time
    EXPECT_EQ(tear->node().children().size(), 2u);
    f.gs.juggler->clear(true);
    EXPECT_EQ(tear->tear.get(), nullptr);
    f.frames(1);
    EXPECT_EQ(tear->node().children().size(), 1u);
}

}  // namespace
}  // namespace game
