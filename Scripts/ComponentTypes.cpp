#include "Scripts/ComponentTypes.h"

#include "Packages/zenk.game.cross-promo-ads/Runtime/CrossPromoAdsSystem.h"
#include "Packages/zenk.game.network/Runtime/NetworkSystem.h"
#include "Packages/zenk.game.our-games/Runtime/OurGamesManager.h"
#include "Packages/zenk.game.remote-configuration/Runtime/RemoteConfiguration.h"
#include "Packages/zenk.game.user/Runtime/UserSystem.h"
#include "Scripts/Game.h"
#include "Scripts/Game/Ads/AdOffersSystem.h"
#include "Scripts/Game/Ads/AdsSystem.h"
#include "Scripts/Game/Analytics/AnalyticsSystem.h"
#include "Scripts/Game/Attentions/AttentionSystem.h"
#include "Scripts/Game/Audio/AudioSystem.h"
#include "Scripts/Game/Audio/UnderWaterAudioSystem.h"
#include "Scripts/Game/Beacons/BeaconSystem.h"
#include "Scripts/Game/BigShip/BigShipSystem.h"
#include "Scripts/Game/Biomes/BiomesSystem.h"
#include "Scripts/Game/Boosters/BoostersSystem.h"
#include "Scripts/Game/Chests/ChestsSystem.h"
#include "Scripts/Game/Craft/CraftSystem.h"
#include "Scripts/Game/Cutscenes/CutsceneSystem.h"
#include "Scripts/Game/DayNight/DayNightSystem.h"
#include "Scripts/Game/DeadLostItems/DeadLostItemsSystem.h"
#include "Scripts/Game/FishFlocks/FishFlocksSystem.h"
#include "Scripts/Game/Flashlight/FlashlightSystem.h"
#include "Scripts/Game/GameplaySwitchers/GameplaySwitchingSystem.h"
#include "Scripts/Game/Glider/GliderSystem.h"
#include "Scripts/Game/Input/GameInput.h"
#include "Scripts/Game/Interaction/InteractableSystem.h"
#include "Scripts/Game/Lights/LightSystem.h"
#include "Scripts/Game/Loading/MainLoadingScreenSystem.h"
#include "Scripts/Game/Localization/LocalizationSystem.h"
#include "Scripts/Game/LocationPointers/LocationPointerSystem.h"
#include "Scripts/Game/Logics/LogicSystem.h"
#include "Scripts/Game/Mining/MiningSourcesSystem.h"
#include "Scripts/Game/Needs/NeedsSystem.h"
#include "Scripts/Game/NewGame/NewGamePreparer.h"
#include "Scripts/Game/Player/Player.h"
#include "Scripts/Game/PlayerCharacter/PlayerCharacterSystem.h"
#include "Scripts/Game/PlayerLeveling/PlayerLevelingSystem.h"
#include "Scripts/Game/Promotions/PreRegistrationPromotionSystem.h"
#include "Scripts/Game/Quality/QualitySystem.h"
#include "Scripts/Game/Quests/QuestsSystem.h"
#include "Scripts/Game/Radar/RadarSystem.h"
#include "Scripts/Game/RandomAdsSystem/RandomAdsSystem.h"
#include "Scripts/Game/RateUs/RateUsSystem.h"
#include "Scripts/Game/ResetProgress/ResetProgressSystem.h"
#include "Scripts/Game/Rooms/RoomsSystem.h"
#include "Scripts/Game/Scan/ScanSystem.h"
#include "Scripts/Game/SingleFishes/SingleFishesSystem.h"
#include "Scripts/Game/Sky/SkySystem.h"
#include "Scripts/Game/Stamina/StaminaSystem.h"
#include "Scripts/Game/Stations/StationsSystem.h"
#include "Scripts/Game/Terrain/TerrainSystem.h"
#include "Scripts/Game/UI/UISystem.h"
#include "Scripts/Game/UnderWaterEffects/UnderWaterBreathEffectSystem.h"
#include "Scripts/Game/UntakenItems/UnTakenItemsSystem.h"
#include "Scripts/Game/Upgrade/UpgradeSystem.h"
#include "Scripts/Game/Water/WaterSystem.h"
#include "Scripts/Game/Weapons/WeaponSystem.h"
#include "Scripts/Native/NativeSystem.h"
#include "Scripts/Prewarm/PrewarmSystem.h"
#include "engine/content/ComponentRegistry.h"
#include "engine/runtime/MainThreadDispatcher.h"
#include "engine/ui/TextLabel.h"

namespace game {

void RegisterComponents(eng::ComponentRegistry& registry) {
    registry.Register<AdOffersSystem>();
    registry.Register<AdsSystem>();
    registry.Register<AnalyticsSystem>();
    registry.Register<AttentionSystem>();
    registry.Register<AudioSystem>();
    registry.Register<BeaconSystem>();
    registry.Register<BigShipSystem>();
    registry.Register<BiomesSystem>();
    registry.Register<BoostersSystem>();
    registry.Register<ChestsSystem>();
    registry.Register<CraftSystem>();
    registry.Register<CutsceneSystem>();
    registry.Register<DayNightSystem>();
    registry.Register<DeadLostItemsSystem>();
    registry.Register<FishFlocksSystem>();
    registry.Register<FlashlightSystem>();
    registry.Register<Game>();
    registry.Register<GameInput>();
    registry.Register<GameplaySwitchingSystem>();
    registry.Register<GliderSystem>();
    registry.Register<InteractableSystem>();
    registry.Register<LightSystem>();
    registry.Register<LocalizationSystem>();
    registry.Register<LocationPointerSystem>();
    registry.Register<LogicSystem>();
    registry.Register<MainLoadingScreenSystem>();
    registry.Register<MiningSourcesSystem>();
    registry.Register<NativeSystem>();
    registry.Register<NeedsSystem>();
    registry.Register<NewGamePreparer>();
    registry.Register<Player>();
    registry.Register<PlayerCharacterSystem>();
    registry.Register<PlayerLevelingSystem>();
    registry.Register<PreRegistrationPromotionSystem>();
    registry.Register<PrewarmSystem>();
    registry.Register<QualitySystem>();
    registry.Register<QuestsSystem>();
    registry.Register<RadarSystem>();
    registry.Register<RandomAdsSystem>();
    registry.Register<RateUsSystem>();
    registry.Register<ResetProgressSystem>();
    registry.Register<RoomsSystem>();
    registry.Register<ScanSystem>();
    registry.Register<SingleFishesSystem>();
    registry.Register<SkySystem>();
    registry.Register<StaminaSystem>();
    registry.Register<StationsSystem>();
    registry.Register<TerrainSystem>();
    registry.Register<UISystem>();
    registry.Register<UnTakenItemsSystem>();
    registry.Register<UnderWaterAudioSystem>();
    registry.Register<UnderWaterBreathEffectSystem>();
    registry.Register<UpgradeSystem>();
    registry.Register<WaterSystem>();
    registry.Register<WeaponSystem>();
    registry.Register<eng::MainThreadDispatcher>();
    registry.Register<eng::TextLabel>();
    registry.Register<zenk::game::cross_promo_ads::CrossPromoAdsSystem>();
    registry.Register<zenk::game::network::NetworkSystem>();
    registry.Register<zenk::game::our_games::OurGamesManager>();
    registry.Register<zenk::game::remote_configuration::RemoteConfiguration>();
    registry.Register<zenk::game::user::UserSystem>();
}

}  // namespace game
