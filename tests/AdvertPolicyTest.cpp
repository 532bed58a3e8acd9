/*
 * Runs the advert controller against a scripted ad service, so a test decides when the service
 * answers, whether loads fail and how a shown advert closes. Tests usually create the ad units
 * with Start or AllStages, set the level and skip count with AtLevel, then ask for an advert. The
 * results are read from four places: the game state's counters, the recorded offer calls, the
 * analytics reports and the service's list of units and requests. Time passes only when a test
 * calls Run.
 */
#include <gtest/gtest.h>

#include "ServiceDoubles.h"
#include "StateTestSupport.h"
#include "engine/core/FrameLoop.h"
#include "services/ADSHelper.h"
#include "services/AdMobProvider.h"

namespace qv {
namespace {

using test::ScriptedAdService;

// The ids are invented, and their prod or test prefix lets a test tell from a unit's id which set
// the provider chose.
ServiceConfig Config(EnumAdBuildType mode = EnumAdBuildType::Production) {
    ServiceConfig c;
    c.AppId = "app";
    c.AdBuildType = mode;
    c.Production = {"prod/banner", "prod/inter", "prod/reward"};
    c.Test = {"test/banner", "test/inter", "test/reward"};
    c.TestDeviceIds = {"D1", "D2", "D3", "D4"};
    return c;
}

// Fills both ports of the controller with one object and keeps what it was told, so a test can
// check that a callback came, with which arguments and how many times.
class RecordingOffers final : public AdRewardOffers, public AdInterClose {
  public:
    void RewardAnim(EnumRewardType r) override { rewards.push_back(r); }
    void ShowAdError(EnumRewardType r, const std::string& m) override { errors.emplace_back(r, m); }
    void HideScoreScreen() override { ++scoreHidden; }
    void ResetPlayTime() override { ++clockResets; }
    std::vector<EnumRewardType> rewards;
    std::vector<std::pair<EnumRewardType, std::string>> errors;
    int scoreHidden = 0, clockResets = 0;
};

/// The advert controller over a scripted ad service, a real game state and a frame loop that
/// the test runs by seconds.
class AdvertPolicyTest : public ::testing::Test {
  protected:
    // The controller joins the loop here, but nothing has been asked of the ad service yet; a test
    // may still change config or loadError before it calls Start.
    void SetUp() override {
        rig.state.Initialize();
        ads.Connect(AdPorts{.Offers = &offers, .InterClose = &offers});
        ads.PreInitialize(rig.state);
        loop.Add(ads);
    }
    void Start() {
        ads.Initialize();
        service.initDone();
        Run(0.2);  // the update sees the answer; stage 1 follows 0.1 s later
    }
    // Stages 2 and 3 each follow within ten seconds of the one before, so 21 seconds after Start
    // all six units exist, with a second to spare.
    void AllStages() {
        Start();
        Run(21);
    }
    // Advances in steps of 0.05 s, updating the controllers and then running the delayed calls
    // that have come due. Run(0.2) makes about four steps, which leaves room for a call delayed by
    // 0.1 s from an early step.
    void Run(double seconds) {
        for (double t = 0; t < seconds; t += 0.05) {
            loop.UpdateControllers(0.05f);
            loop.RunDueCalls();
        }
    }
    // Writes straight into the live state, so a test reaches a level without playing to it. A skip
    // count of 2 means the next allowed level change may show an interstitial.
    void AtLevel(int curr, int open, int skipped) {
        rig.Data().CurrLevel = curr;
        rig.Data().OpenLevel = open;
        rig.Data().LvlsADSkipped = skipped;
    }
    // The cast holds because the fixture's factory makes nothing but AdMobProvider. Not to be used
    // after Dispose, when the pointer is null.
    AdMobProvider& Provider() { return static_cast<AdMobProvider&>(*ads.Provider()); }

    test::StateRig rig;
    ScriptedAdService service;
    ServiceConfig config = Config();
    FrameLoop loop;
    Scene scene;
    RecordingOffers offers;
    std::vector<std::string> dbg;
    // Declared after everything it refers to: the loop and scene it takes, and the service, config
    // and rig its factory reads. Members are destroyed in reverse order, so the controller goes
    // first, while those still exist.
    ADSHelper ads{loop, scene, AdBackdrops{},
                  [this] {
                      return std::make_unique<AdMobProvider>(
                          service, config, rig.analytics, [this] { return rig.Data().AdsConsent; });
                  },
                  [this](const std::string& m) { dbg.push_back(m); }};
};

// Also fixes the creation order that other tests index by: service.ads[0] is the banner, [1] the
// first interstitial and [2] the first rewarded unit. Stage 2 adds two units and stage 3 one.
TEST_F(AdvertPolicyTest, UnitsAreCreatedInThreeStages) {
    Start();
    EXPECT_TRUE(Provider().StageDone(1));
    EXPECT_FALSE(Provider().StageDone(2));
    std::vector<std::string> units;
    for (const auto& a : service.ads) units.push_back(a.unitId);
    EXPECT_EQ(units, (std::vector<std::string>{"prod/banner", "prod/inter", "prod/reward"}));
    Run(10);
    EXPECT_TRUE(Provider().StageDone(2));
    EXPECT_EQ(service.ads.size(), 5u);
    Run(10);
    EXPECT_TRUE(Provider().StageDone(3));
    EXPECT_EQ(service.ads.size(), 6u);
    EXPECT_FALSE(service.ads[0].shown);  // the banner is created hidden
}

// From a count of 0, the first two calls show nothing and raise it to 1 and 2; the third finds 2
// and shows. The reset waits for the close, which also hides the score screen and restarts the
// play clock.
TEST_F(AdvertPolicyTest, TheSkipCountGivesOneInterstitialEveryThirdLevelChange) {
    AllStages();
    AtLevel(20, 20, 0);
    std::vector<bool> shown;
    for (int change = 0; change < 3; ++change) shown.push_back(ads.ShowInter());
    EXPECT_EQ(shown, (std::vector<bool>{false, false, true}));
    EXPECT_EQ(rig.Data().LvlsADSkipped, 2);  // unchanged until it closes
    service.CloseLast();
    EXPECT_EQ(rig.Data().LvlsADSkipped, 0);
    EXPECT_EQ(rig.Data().InterAdsShown, 1);
    EXPECT_EQ(offers.scoreHidden, 1);
    EXPECT_EQ(offers.clockResets, 1);
    EXPECT_EQ(rig.store.held->LvlsADSkipped, 0);  // saved
    // The health is told before the closed unit loads its next advert.
    EXPECT_EQ(dbg.back(), "Health: I[False, True]0, R[True, True, True]-1");
}

// The early levels show nothing, yet their changes still count, so the count is already high
// enough when level 16 is reached. OpenLevel stays at 1 throughout, so CurrLevel is what opens the
// gate here.
TEST_F(AdvertPolicyTest, ThePlayerOfLevelsOneToFifteenSeesOneAtTheFirstChangeFromSixteen) {
    AllStages();
    AtLevel(1, 1, 0);
    for (int level = 1; level <= 15; ++level) {
        rig.Data().CurrLevel = level;
        EXPECT_FALSE(ads.ShowInter()) << level;
    }
    EXPECT_GE(rig.Data().LvlsADSkipped, 2);
    rig.Data().CurrLevel = 16;
    EXPECT_TRUE(ads.ShowInter());
}

// The load error is set before the stages so that every unit fails from its first load. Because
// the count stays at 2, the next level change is due an interstitial again.
TEST_F(AdvertPolicyTest, AnAllowedButUnloadedInterstitialCountsAFailureAndKeepsTheCount) {
    service.loadError = "No fill";
    AllStages();
    AtLevel(20, 20, 2);
    EXPECT_FALSE(ads.ShowInter());
    EXPECT_EQ(rig.Data().InterAdsFailed, 1);
    EXPECT_EQ(rig.Data().LvlsADSkipped, 2);
    EXPECT_TRUE(ads.RefreshingAds());
    EXPECT_EQ(rig.analytics.ads.back().InterAdsFailed, 1);  // reported
}

TEST_F(AdvertPolicyTest, TwoInterstitialsInARowComeFromInter1ThenInter2) {
    AllStages();
    AtLevel(20, 20, 2);
    ASSERT_TRUE(ads.ShowInter());
    const int first = service.shows.back();
    service.CloseLast();
    // Closing the first advert set the count to 0; without this the second request would be
    // refused as a skipped change.
    rig.Data().LvlsADSkipped = 2;
    ASSERT_TRUE(ads.ShowInter());
    EXPECT_EQ(first, 1);                 // "Inter1", created in stage 1
    EXPECT_EQ(service.shows.back(), 3);  // "Inter2", created in stage 2
}

// The argument of CloseLast says whether the reward was earned. A completed rewarded advert clears
// the skip count just as an interstitial does, so the next interstitial is again two skipped
// changes away.
TEST_F(AdvertPolicyTest, ARewardedAdvertWatchedToTheEndGrantsAndResetsTheSkipCount) {
    AllStages();
    AtLevel(30, 30, 2);
    ASSERT_TRUE(ads.ShowReward(EnumRewardType::Coin500));
    service.CloseLast(true);
    EXPECT_EQ(offers.rewards, std::vector<EnumRewardType>{EnumRewardType::Coin500});
    EXPECT_EQ(rig.Data().RewardAdsShown, 1);
    EXPECT_EQ(rig.Data().RewardAdsCompleted, 1);
    EXPECT_EQ(rig.Data().LvlsADSkipped, 0);
    EXPECT_EQ(rig.analytics.ads.size(), 2u);  // the attempt, then the completion
}

// Closing early is the player's choice and no failure, so no error reaches the offer. The advert
// still counts as shown and the play clock still restarts, but the skip count is kept.
TEST_F(AdvertPolicyTest, ARewardedAdvertClosedEarlyGrantsNothingAndSaysNothing) {
    AllStages();
    AtLevel(30, 30, 2);
    ASSERT_TRUE(ads.ShowReward(EnumRewardType::Merge4));
    service.CloseLast(false);
    EXPECT_TRUE(offers.rewards.empty());
    EXPECT_TRUE(offers.errors.empty());
    EXPECT_EQ(rig.Data().RewardAdsShown, 1);
    EXPECT_EQ(rig.Data().LvlsADSkipped, 2);
    EXPECT_EQ(offers.clockResets, 1);
}

TEST_F(AdvertPolicyTest, NoRewardedAdvertSaysWhyToTheOfferThatAsked) {
    struct Case {
        const char* loadError;
        EnumRewardType kind;
        const char* message;
    };
    // The message follows from the text of the load error, whatever its letter case: the first two
    // cases mention a network error, while the third gets the general message.
    for (const Case& c : {Case{"Network error: offline", EnumRewardType::Coin500, "No Network"},
                          Case{"network ERROR", EnumRewardType::Merge4, "No Network"},
                          Case{"No fill", EnumRewardType::Coin500, "Can't show Ads. Try again"}}) {
        SCOPED_TRACE(c.loadError);
        // Each case gets its own state, service and controller, so the failure count of exactly 1
        // and the single error belong to that case alone.
        test::StateRig fresh;
        fresh.state.Initialize();
        ScriptedAdService s;
        s.loadError = c.loadError;
        RecordingOffers o;
        FrameLoop l;
        ADSHelper h{l, scene, AdBackdrops{},
                    [&] {
                        return std::make_unique<AdMobProvider>(
                            s, config, fresh.analytics, [] { return EnumAdsConsent::Unknown; });
                    },
                    [](const std::string&) {}};
        h.Connect(AdPorts{.Offers = &o, .InterClose = &o});
        h.PreInitialize(fresh.state);
        h.Initialize();
        // Makes the stage 1 units directly, since this controller is not in any loop and no time
        // passes for it.
        h.Provider()->InitAds01();
        EXPECT_FALSE(h.ShowReward(c.kind));
        ASSERT_EQ(o.errors.size(), 1u);
        EXPECT_EQ(o.errors[0], std::make_pair(c.kind, std::string(c.message)));
        EXPECT_EQ(fresh.Data().RewardAdsFailed, 1);
    }
}

// The service has not answered, so no rewarded unit exists and there is no load error to explain;
// the offer gets the general message.
TEST_F(AdvertPolicyTest, BeforeStageOneARewardedAdvertCannotShow) {
    ads.Initialize();
    rig.Data().OpenLevel = 30;
    EXPECT_FALSE(ads.ShowReward(EnumRewardType::Coin500));
    ASSERT_EQ(offers.errors.size(), 1u);
    EXPECT_EQ(offers.errors[0].second, "Can't show Ads. Try again");
}

// Only OpenLevel moves from 15 to 16 while CurrLevel stays at 15, so the banner's gate goes by the
// highest level opened. The fixture's own controller is never initialised here, which makes
// service.ads[0] the banner of the local one.
TEST_F(AdvertPolicyTest, NoBannerNorBackdropsBeforeOpenLevelSixteen) {
    Node& light = scene.Root().AddChild("AdBGLight");
    light.SetActive(false);
    ADSHelper withBackdrops{loop, scene, AdBackdrops{.adBGLight = &light},
                            [this] {
                                return std::make_unique<AdMobProvider>(
                                    service, config, rig.analytics,
                                    [] { return EnumAdsConsent::Unknown; });
                            },
                            [](const std::string&) {}};
    withBackdrops.PreInitialize(rig.state);
    withBackdrops.Initialize();
    withBackdrops.Provider()->InitAds01();
    AtLevel(15, 15, 0);
    withBackdrops.ShowBanner();
    EXPECT_FALSE(light.Active());
    EXPECT_FALSE(service.ads[0].shown);
    rig.Data().OpenLevel = 16;
    withBackdrops.ShowBanner();
    EXPECT_TRUE(light.Active());
    EXPECT_TRUE(service.ads[0].shown);
}

// The request is remembered: a banner is otherwise created hidden, but this one shows as soon as
// stage 1 makes it, without a second ShowBanner.
TEST_F(AdvertPolicyTest, ABannerAskedForBeforeItExistsShowsWhenStageOneMakesIt) {
    ads.Initialize();
    AtLevel(20, 20, 0);
    ads.ShowBanner();
    EXPECT_TRUE(ads.RefreshingAds());
    service.initDone();
    Run(0.2);
    ASSERT_FALSE(service.ads.empty());
    EXPECT_TRUE(service.ads[0].shown);
}

TEST_F(AdvertPolicyTest, ARefreshBeforeTheServiceAnsweredMakesStageOne) {
    ads.Initialize();  // the service never answers
    ads.RefreshAds();
    EXPECT_TRUE(Provider().StageDone(1));
}

TEST_F(AdvertPolicyTest, ARefreshReloadsOnlyUnitsWhoseLoadFailed) {
    service.loadError = "No fill";
    AllStages();
    service.loadError.clear();
    // Compared relatively, so the test does not depend on how many loads were tried during the
    // stages.
    const std::size_t before = service.ads[1].requests.size();
    ads.RefreshAds();
    EXPECT_EQ(service.ads[1].requests.size(), before + 1);
    EXPECT_TRUE(service.ads[1].loaded);
    ads.RefreshAds();
    EXPECT_EQ(service.ads[1].requests.size(), before + 1);  // loaded now: left alone
}

TEST_F(AdvertPolicyTest, RequestsCarryNpaAndRdpUnlessTheConsentIsPersonalised) {
    // Must come before Start, because stage 1 sends the first requests and each carries the
    // consent held at that moment.
    rig.state.UpdateGDPRConsent(true);
    Start();
    EXPECT_TRUE(service.Last(AdUnitKind::Interstitial).requests.back().Extras.empty());
    rig.state.UpdateGDPRConsent(false);
    // The state already holds the new answer; this call passes it on to the ad partners' own
    // settings, checked below.
    ads.UpdateGDPRConsent();
    AtLevel(20, 20, 2);
    ASSERT_TRUE(ads.ShowInter());
    service.CloseLast();  // the next load of the unit follows the new answer
    const auto& extras = service.Last(AdUnitKind::Interstitial).requests.back().Extras;
    EXPECT_EQ(extras,
              (std::vector<std::pair<std::string, std::string>>{{"npa", "1"}, {"rdp", "1"}}));
    EXPECT_EQ(service.partners.at("Vungle.consent_status"), "2");
    EXPECT_EQ(service.partners.at("Chartboost.restrict_data_collection"), "true");
}

TEST_F(AdvertPolicyTest, TheTestBuildsAskForTestUnitsOrNameTheTestDevices) {
    // Replaced after SetUp but before Start, in time for the units to take their ids from it.
    config = Config(EnumAdBuildType::TestAd);
    Start();
    EXPECT_EQ(service.ads[1].unitId, "test/inter");
    EXPECT_EQ(service.ads[1].requests.back().Extras.size(), 2u);

    ScriptedAdService devices;
    const ServiceConfig testDevice = Config(EnumAdBuildType::TestDevice);
    // A second provider on its own service, so its units do not mix with those above. It keeps the
    // production ids and marks its requests with the test devices instead.
    AdMobProvider p(devices, testDevice, rig.analytics, [] { return EnumAdsConsent::Unknown; });
    p.Initialize(ads);
    p.InitAds01();
    EXPECT_EQ(devices.ads[1].unitId, "prod/inter");
    EXPECT_EQ(devices.ads[1].requests.back().TestDevices,
              (std::vector<std::string>{"D1", "D2", "D3", "D4"}));
    EXPECT_EQ(devices.partners.at("AdColony.test_mode"), "true");
}

// A level change may still ask for an interstitial after the adverts are gone; it must get false,
// not a use of the null provider.
TEST_F(AdvertPolicyTest, DisposeReleasesEveryUnit) {
    AllStages();
    ads.Dispose();
    EXPECT_EQ(ads.Provider(), nullptr);
    EXPECT_FALSE(ads.ShowInter());
}

}  // namespace
}  // namespace qv
