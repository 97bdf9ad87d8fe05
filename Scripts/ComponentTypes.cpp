/*
 * Hands 190 component types to the registry it is given, with one explicit template call per type
 * and no condition, result or state of its own. The calls form three blocks by namespace: 35
 * engine types, 150 game types, then 5 from the zenk packages. The long include list serves these
 * calls, since a type must be declared before it can be a template argument. A type without a call
 * in the function is not registered by it, so a new component needs both a declaration from an
 * include and a call.
 */
#include "Scripts/ComponentTypes.h"

#include "engine/content/ComponentRegistry.h"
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
#include "Scripts/Game/Biomes/Biome.h"
#include "Scripts/Game/Biomes/BiomesSystem.h"
#include "Scripts/Game/Caustic/CausticSystem.h"
#include "Scripts/Game/Boosters/BoostersSystem.h"
#include "Scripts/Game/Chests/ChestsSystem.h"
#include "Scripts/Game/Craft/CraftGroupToggle.h"
#include "Scripts/Game/Craft/CraftRecipesCollection.h"
#include "Scripts/Game/Craft/CraftSystem.h"
#include "Scripts/Game/Craft/ResearchCraftInteractable.h"
#include "Scripts/Game/Cutscenes/CutsceneSystem.h"
#include "Scripts/Game/Cutscenes/FirstCutscene.h"
#include "Scripts/Game/DayNight/DayNightSystem.h"
#include "Scripts/Game/DeadLostItems/DeadLostItemsSystem.h"
#include "Scripts/Game/FishFlocks/FishFlocksSystem.h"
#include "Scripts/Game/Flashlight/FlashlightSystem.h"
#include "Scripts/Game/GameplaySwitchers/GameplaySwitchers.h"
#include "Scripts/Game/GameplaySwitchers/GameplaySwitchingSystem.h"
#include "Scripts/Game/Glider/GliderSystem.h"
#include "Scripts/Game/Input/GameInput.h"
#include "Scripts/Game/Input/InputReader.h"
#include "Scripts/Game/Interaction/CharacterInteractableController.h"
#include "Scripts/Game/Interaction/InteractableSystem.h"
#include "Scripts/Game/Interaction/SimpleInteractables.h"
#include "Scripts/Game/Inventory/PlayerEquipment.h"
#include "Scripts/Game/Inventory/PlayerInventory.h"
#include "Scripts/Game/Inventory/PlayerInventoryTrash.h"
#include "Scripts/Game/Items/ItemDatabase.h"
#include "Scripts/Game/Items/ItemUseProcessor.h"
#include "Scripts/Game/Lights/LightSystem.h"
#include "Scripts/Game/Loading/GameLoader.h"
#include "Scripts/Game/Loading/MainLoadingScreenSystem.h"
#include "Scripts/Game/Localization/LocalizationSystem.h"
#include "Scripts/Game/LocationPointers/LocationPointerSystem.h"
#include "Scripts/Game/Logics/LogicSystem.h"
#include "Scripts/Game/Logics/OverWaterLogic.h"
#include "Scripts/Game/Logics/RoomLogic.h"
#include "Scripts/Game/Logics/UnderWaterLogic.h"
#include "Scripts/Game/Mining/MiningSource.h"
#include "Scripts/Game/Mining/MiningSourcesSystem.h"
#include "Scripts/Game/Needs/NeedsSystem.h"
#include "Scripts/Game/NewGame/NewGamePreparer.h"
#include "Scripts/Game/Player/Player.h"
#include "Scripts/Game/PlayerCharacter/CharacterMovers.h"
#include "Scripts/Game/PlayerCharacter/PlayerCharacter.h"
#include "Scripts/Game/PlayerCharacter/PlayerCharacterSystem.h"
#include "Scripts/Game/PlayerCharacter/SimpleCharacterRotator.h"
#include "Scripts/Game/PlayerLeveling/Parameters/ParametersContainer.h"
#include "Scripts/Game/PlayerLeveling/Parameters/PlayerLevelingDatabase.h"
#include "Scripts/Game/PlayerLeveling/PlayerLevelingSystem.h"
#include "Scripts/Game/Promotions/PreRegistrationPromotionSystem.h"
#include "Scripts/Game/Quality/QualitySystem.h"
#include "Scripts/Game/Quality/WaterSurfaceQuality.h"
#include "Scripts/Game/Quests/QuestsSystem.h"
#include "Scripts/Game/Radar/RadarSystem.h"
#include "Scripts/Game/RandomAdsSystem/RandomAdsSystem.h"
#include "Scripts/Game/RateUs/RateUsSystem.h"
#include "Scripts/Game/ResetProgress/ResetProgressSystem.h"
#include "Scripts/Game/Rooms/MainHomeRoom.h"
#include "Scripts/Game/Rooms/RoomsSystem.h"
#include "Scripts/Game/Scan/ScanSystem.h"
#include "Scripts/Game/Scan/ScannableInteractable.h"
#include "Scripts/Game/Scan/ScannableObjectInfo.h"
#include "Scripts/Game/SingleFishes/SingleFishesSystem.h"
#include "Scripts/Game/Sky/SkySystem.h"
#include "Scripts/Game/Stamina/StaminaSystem.h"
#include "Scripts/Game/Stations/StationsSystem.h"
#include "Scripts/Game/Terrain/TerrainSystem.h"
#include "Scripts/Game/UI/Animations/FlyingItemsWidget.h"
#include "Scripts/Game/UI/Animations/UIAnimationsSystem.h"
#include "Scripts/Game/UI/Animations/UIFlyingItem.h"
#include "Scripts/Game/UI/Animations/UIFlyingText.h"
#include "Scripts/Game/UI/Controls/GameButton.h"
#include "Scripts/Game/UI/Controls/InteractableButton.h"
#include "Scripts/Game/UI/Controls/InteractableButtonsWidget.h"
#include "Scripts/Game/UI/Controls/Lookpad.h"
#include "Scripts/Game/UI/Controls/MovementJoystick.h"
#include "Scripts/Game/UI/Craft/CraftViews.h"
#include "Scripts/Game/UI/Craft/CraftWidget.h"
#include "Scripts/Game/UI/Craft/UpgradeWidget.h"
#include "Scripts/Game/UI/Screens/MainGameplayScreen.h"
#include "Scripts/Game/UI/Screens/ScreensSystem.h"
#include "Scripts/Game/UI/ShortMessages/ShortMessageView.h"
#include "Scripts/Game/UI/ShortMessages/ShortMessagesSystem.h"
#include "Scripts/Game/UI/ShortMessages/ShortMessagesWidget.h"
#include "Scripts/Game/UI/UISystem.h"
#include "Scripts/Game/UI/Widgets/FullItemDescription.h"
#include "Scripts/Game/UI/Windows/BeaconWindow.h"
#include "Scripts/Game/UI/Windows/BoostersWindow.h"
#include "Scripts/Game/UI/Windows/BuyKeysWindow.h"
#include "Scripts/Game/UI/Windows/BuyUpgradeWindow.h"
#include "Scripts/Game/UI/Windows/CharacterWindow.h"
#include "Scripts/Game/UI/Windows/ConformationWindow.h"
#include "Scripts/Game/UI/Windows/CraftWindow.h"
#include "Scripts/Game/UI/Windows/CrossPromoAdsWindow.h"
#include "Scripts/Game/UI/Windows/DeadLostItemsWindow.h"
#include "Scripts/Game/UI/Windows/FactorySlotSpeedUpWindow.h"
#include "Scripts/Game/UI/Windows/FactoryWindow.h"
#include "Scripts/Game/UI/Windows/InventoryWindow.h"
#include "Scripts/Game/UI/Windows/ItemRewardWindow.h"
#include "Scripts/Game/UI/Windows/MessageWindow.h"
#include "Scripts/Game/UI/Windows/MiniTutorWindow.h"
#include "Scripts/Game/UI/Windows/OurGamesWindow.h"
#include "Scripts/Game/UI/Windows/PreRegistrationPromotionWindow.h"
#include "Scripts/Game/UI/Windows/PrerollAdWindow.h"
#include "Scripts/Game/UI/Windows/PrivacyPolicyWindow.h"
#include "Scripts/Game/UI/Windows/RandomAdsWindow.h"
#include "Scripts/Game/UI/Windows/RateUsWindow.h"
#include "Scripts/Game/UI/Windows/SettingsWindow.h"
#include "Scripts/Game/UI/Windows/WikiWindow.h"
#include "Scripts/Game/UI/Windows/WindowsSystem.h"
#include "Scripts/Game/UI/Windows/YouDiedWindow.h"
#include "Scripts/Game/UnderWaterEffects/UnderWaterBreathEffectSystem.h"
#include "Scripts/Game/UntakenItems/UnTakenItemsSystem.h"
#include "Scripts/Game/Upgrade/UpgradeSystem.h"
#include "Scripts/Game/Water/UnderWaterFog.h"
#include "Scripts/Game/Water/WaterDepthFactorSystem.h"
#include "Scripts/Game/Water/WaterSurfaceSystem.h"
#include "Scripts/Game/Water/WaterSystem.h"
#include "Scripts/Game/Weapons/WeaponSystem.h"
#include "Scripts/Native/NativeSystem.h"
#include "Scripts/Prewarm/PrewarmSystem.h"
#include "engine/anim/TimelinePlayer.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/localization/LocalizedLabel.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/Collider.h"
#include "engine/physics/HeightfieldCollider.h"
#include "engine/physics/KinematicBody.h"
#include "engine/physics/SwimMovement.h"
#include "engine/render/AdditionalLight.h"
#include "engine/render/Camera.h"
#include "engine/render/AdditionalLight.h"
#include "engine/render/DirectionalLight.h"
#include "engine/render/Material.h"
#include "engine/render/ParticleField.h"
#include "engine/render/SceneRenderSettings.h"
#include "engine/render/ScreenPass.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/TerrainRenderer.h"
#include "engine/runtime/MainThreadDispatcher.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/LegacyAnimation.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Slider.h"
#include "engine/ui/TextField.h"
#include "engine/ui/TextLabel.h"
#include "engine/ui/Toggle.h"

namespace game {

// The registry belongs to the caller and is filled in place through the reference. Each type is
// named once in the body, and a second call on the same registry would repeat all 190
// registrations. Search the whole body before adding a type, because two runs of calls stand
// outside the alphabetical order and a name can be present where the alphabet does not lead.
void RegisterComponents(eng::ComponentRegistry& registry) {
    // The engine block is alphabetical from here to CharacterController and again from Dropdown to
    // ToggleGroup, with one run of six between them that follows its own order.
    registry.Register<eng::AudioClip>();
    registry.Register<eng::AudioListener>();
    registry.Register<eng::AudioSource>();
    // BoxCollider, CapsuleCollider and SphereCollider have no include under their own names, so
    // their declarations arrive through another header. Match includes to calls by the types a
    // header declares, not by its file name, before removing one that looks unused.
    registry.Register<eng::BoxCollider>();
    // This is the engine's Button. The game's GameButton, InteractableButton and ToggleButton are
    // separate types with calls of their own in the next block; registering one of them does not
    // stand in for this one.
    registry.Register<eng::Button>();
    registry.Register<eng::Camera>();
    registry.Register<eng::Canvas>();
    registry.Register<eng::CapsuleCollider>();
    registry.Register<eng::CharacterController>();
    // Six calls, from AdditionalLight to ScreenPass, are sorted among themselves but break the
    // order of the block. AdditionalLight would otherwise come first of all the engine types.
    registry.Register<eng::AdditionalLight>();
    registry.Register<eng::DirectionalLight>();
    registry.Register<eng::Material>();
    registry.Register<eng::ParticleField>();
    registry.Register<eng::SceneRenderSettings>();
    registry.Register<eng::ScreenPass>();
    // The alphabetical order resumes here and holds to the end of the engine block.
    registry.Register<eng::Dropdown>();
    registry.Register<eng::HeightfieldCollider>();
    // Image, like RectMask and ToggleGroup further on, is declared by a header that does not carry
    // its name.
    registry.Register<eng::Image>();
    registry.Register<eng::KinematicBody>();
    registry.Register<eng::LegacyAnimation>();
    registry.Register<eng::LocalizedLabel>();
    registry.Register<eng::MainThreadDispatcher>();
    registry.Register<eng::MeshRenderer>();
    registry.Register<eng::RectMask>();
    registry.Register<eng::RectTransform>();
    registry.Register<eng::ScrollView>();
    registry.Register<eng::Slider>();
    registry.Register<eng::SphereCollider>();
    registry.Register<eng::SwimMovement>();
    registry.Register<eng::TerrainRenderer>();
    registry.Register<eng::TextField>();
    registry.Register<eng::TextLabel>();
    registry.Register<eng::TimelinePlayer>();
    // Toggle and ToggleGroup are two separate registrations, although only Toggle has an include
    // under its own name.
    registry.Register<eng::Toggle>();
    registry.Register<eng::ToggleGroup>();
    // The game block starts here. Its calls are sorted by class name, not by the folder of the
    // header, so types from one folder can stand far apart: the Ads folder's two systems are
    // neighbours, while the windows are spread over the whole block.
    registry.Register<game::AdOffersSystem>();
    registry.Register<game::AdsSystem>();
    registry.Register<game::AnalyticsSystem>();
    registry.Register<game::AttentionSystem>();
    registry.Register<game::AudioSystem>();
    // There is no include named after BeaconInteractable, although BeaconSystem and BeaconWindow
    // each have one.
    registry.Register<game::BeaconInteractable>();
    registry.Register<game::BeaconSystem>();
    registry.Register<game::BeaconWindow>();
    registry.Register<game::BigShipSystem>();
    registry.Register<game::Biome>();
    // BiomesGroup has no include of its own name either, unlike Biome and BiomesSystem on both
    // sides of it.
    registry.Register<game::BiomesGroup>();
    registry.Register<game::BiomesSystem>();
    // Five calls, from CausticSystem to WaterSurfaceSystem, interrupt the alphabet between
    // BiomesSystem and BoostersSystem. UnderWaterFog is therefore not among the other UnderWater
    // types, and WaterSurfaceSystem is not beside WaterSurfaceQuality.
    registry.Register<game::CausticSystem>();
    registry.Register<game::MainHomeRoom>();
    registry.Register<game::UnderWaterFog>();
    registry.Register<game::WaterDepthFactorSystem>();
    registry.Register<game::WaterSurfaceSystem>();
    // From here to YouDiedWindow the order is strict and case-sensitive, with capitals before
    // small letters. CraftRecipeView precedes CraftRecipesCollection because "V" sorts before "s".
    registry.Register<game::BoostersSystem>();
    registry.Register<game::BoostersWindow>();
    registry.Register<game::BuyKeysWindow>();
    registry.Register<game::BuyUpgradeWindow>();
    registry.Register<game::CharacterInteractableController>();
    registry.Register<game::CharacterWindow>();
    registry.Register<game::ChestsSystem>();
    registry.Register<game::ConformationWindow>();
    registry.Register<game::CraftGroupToggle>();
    // CraftIngredientView and CraftRecipeView are registered one by one, though neither has an
    // include of its own name.
    registry.Register<game::CraftIngredientView>();
    registry.Register<game::CraftRecipeView>();
    registry.Register<game::CraftRecipesCollection>();
    registry.Register<game::CraftStationInteractable>();
    registry.Register<game::CraftSystem>();
    registry.Register<game::CraftWidget>();
    registry.Register<game::CraftWindow>();
    // Only the window is registered here. CrossPromoAdsSystem lives in a zenk namespace and has
    // its call in the last block.
    registry.Register<game::CrossPromoAdsWindow>();
    registry.Register<game::CutsceneSystem>();
    registry.Register<game::DayNightSystem>();
    registry.Register<game::DeadLostItemsSystem>();
    registry.Register<game::DeadLostItemsWindow>();
    // Four interactable types in a row, up to ExitFromMainRoomInteractable, have no include under
    // their own names. Each still needs its own call, since including the header that declares a
    // type does not register it.
    registry.Register<game::DrillingRigInteractable>();
    registry.Register<game::DrillingRigsControlStationInteractable>();
    registry.Register<game::EnterToMainRoomInteractable>();
    registry.Register<game::ExitFromMainRoomInteractable>();
    registry.Register<game::FactorySlotSpeedUpWindow>();
    registry.Register<game::FactoryWindow>();
    registry.Register<game::FirstCutscene>();
    registry.Register<game::FishFlocksSystem>();
    registry.Register<game::FlashlightSystem>();
    registry.Register<game::FlyingItemsWidget>();
    registry.Register<game::FullItemDescription>();
    // The class Game inside the namespace game; the two names differ only in case.
    registry.Register<game::Game>();
    registry.Register<game::GameButton>();
    registry.Register<game::GameInput>();
    registry.Register<game::GameLoader>();
    registry.Register<game::GameplaySwitchingSystem>();
    registry.Register<game::GliderSystem>();
    registry.Register<game::IngredientItemView>();
    registry.Register<game::InputReader>();
    registry.Register<game::InteractableButton>();
    registry.Register<game::InteractableButtonsWidget>();
    registry.Register<game::InteractableSystem>();
    registry.Register<game::InventoryWindow>();
    registry.Register<game::ItemDatabase>();
    registry.Register<game::ItemRewardWindow>();
    registry.Register<game::ItemUseProcessor>();
    registry.Register<game::LightSystem>();
    registry.Register<game::LocalizationSystem>();
    registry.Register<game::LocationPointerSystem>();
    registry.Register<game::LockedAreaInteractable>();
    registry.Register<game::LogicSystem>();
    registry.Register<game::Lookpad>();
    registry.Register<game::MainGameplayScreen>();
    registry.Register<game::MainLoadingScreenSystem>();
    registry.Register<game::MainStorageInteractable>();
    registry.Register<game::MedKitStationInteractable>();
    registry.Register<game::MessageWindow>();
    // MiniTutorWindow comes before MiningSource by the same case rule: after "Mini", the capital
    // "T" sorts before "n".
    registry.Register<game::MiniTutorWindow>();
    registry.Register<game::MiningGroupPositionRandomizer>();
    registry.Register<game::MiningSource>();
    registry.Register<game::MiningSourcesSystem>();
    registry.Register<game::MovementJoystick>();
    registry.Register<game::NativeSystem>();
    registry.Register<game::NeedsSystem>();
    registry.Register<game::NewGamePreparer>();
    registry.Register<game::NotAvailableInteractable>();
    // The window is separate from OurGamesManager, which is registered in the last block under its
    // own namespace.
    registry.Register<game::OurGamesWindow>();
    // The OverWater types are a mover, a gameplay switcher, a logic and a player character, each
    // registered separately. OverWaterLogic is the one with an include of its own name.
    registry.Register<game::OverWaterCharacterMover>();
    registry.Register<game::OverWaterGameplaySwitcher>();
    registry.Register<game::OverWaterLogic>();
    registry.Register<game::OverWaterPlayerCharacter>();
    registry.Register<game::ParametersContainer>();
    registry.Register<game::Player>();
    registry.Register<game::PlayerCharacterSystem>();
    registry.Register<game::PlayerEquipment>();
    registry.Register<game::PlayerInventory>();
    registry.Register<game::PlayerInventoryTrash>();
    registry.Register<game::PlayerLevelingDatabase>();
    registry.Register<game::PlayerLevelingSystem>();
    registry.Register<game::PreRegistrationPromotionSystem>();
    // PreRegistrationPromotionWindow precedes PrerollAdWindow because the capital "R" sorts before
    // the small one.
    registry.Register<game::PreRegistrationPromotionWindow>();
    registry.Register<game::PrerollAdWindow>();
    registry.Register<game::PrewarmSystem>();
    registry.Register<game::PrivacyPolicyWindow>();
    registry.Register<game::QualitySystem>();
    registry.Register<game::QuestsSystem>();
    registry.Register<game::RadarSystem>();
    registry.Register<game::RandomAdsSystem>();
    registry.Register<game::RandomAdsWindow>();
    registry.Register<game::RateUsSystem>();
    registry.Register<game::RateUsWindow>();
    registry.Register<game::ResearchCraftInteractable>();
    registry.Register<game::ResetProgressSystem>();
    // The Room types have a switcher, a logic and a character but no mover of that prefix in this
    // list, unlike the OverWater and UnderWater types.
    registry.Register<game::RoomGameplaySwitcher>();
    registry.Register<game::RoomLogic>();
    registry.Register<game::RoomPlayerCharacter>();
    registry.Register<game::RoomsSystem>();
    // ScanSystem precedes the Scannable types because the capital "S" after "Scan" sorts before
    // "n".
    registry.Register<game::ScanSystem>();
    registry.Register<game::ScannableInteractable>();
    registry.Register<game::ScannableObjectInfo>();
    registry.Register<game::ScannableObjectsCollection>();
    registry.Register<game::ScreensSystem>();
    registry.Register<game::SettingsWindow>();
    registry.Register<game::ShortMessageView>();
    registry.Register<game::ShortMessagesSystem>();
    registry.Register<game::ShortMessagesWidget>();
    registry.Register<game::SimpleCharacterRotator>();
    registry.Register<game::SingleFishesSystem>();
    registry.Register<game::SkySystem>();
    registry.Register<game::StaminaSystem>();
    registry.Register<game::StationsSystem>();
    registry.Register<game::TerrainSystem>();
    // ToggleButton is a game type of its own, distinct from the engine's Toggle and Button and
    // from CraftGroupToggle.
    registry.Register<game::ToggleButton>();
    registry.Register<game::UIAnimationsSystem>();
    registry.Register<game::UIFlyingItem>();
    registry.Register<game::UIFlyingText>();
    registry.Register<game::UISystem>();
    // The spelling with a capital "T" places UnTakenItemsSystem before the UnderWater types.
    registry.Register<game::UnTakenItemsSystem>();
    registry.Register<game::UnderWaterAudioSystem>();
    registry.Register<game::UnderWaterBreathEffectSystem>();
    // The UnderWater mover, switcher, logic and character mirror the four OverWater types. A
    // change to one set does not touch the other, as each type has its own call.
    registry.Register<game::UnderWaterCharacterMover>();
    registry.Register<game::UnderWaterGameplaySwitcher>();
    registry.Register<game::UnderWaterLogic>();
    registry.Register<game::UnderWaterPlayerCharacter>();
    registry.Register<game::UpgradeSystem>();
    registry.Register<game::UpgradeWidget>();
    // The remaining Water types stand here; three others are in the run after BiomesSystem.
    registry.Register<game::WaterSurfaceQuality>();
    registry.Register<game::WaterSystem>();
    registry.Register<game::WeaponSystem>();
    registry.Register<game::WikiWindow>();
    registry.Register<game::WindowsSystem>();
    registry.Register<game::YouDiedWindow>();
    // The package block is sorted by namespace. The zenk:: prefix is required: inside this
    // function a bare game:: means the global namespace game, so game::user::UserSystem would not
    // lead to the package's class.
    registry.Register<zenk::game::cross_promo_ads::CrossPromoAdsSystem>();
    registry.Register<zenk::game::network::NetworkSystem>();
    // OurGamesManager receives its user system as a core::IUserSystem pointer through Init, so the
    // order of these calls does not connect the two components.
    registry.Register<zenk::game::our_games::OurGamesManager>();
    // The ENG_COMPONENT strings of OurGamesManager, RemoteConfiguration and UserSystem are the
    // bare class names, without the namespace. A game type of the same name would therefore carry
    // the same string.
    registry.Register<zenk::game::remote_configuration::RemoteConfiguration>();
    // UserSystem is registered as the concrete class, not as the IUserSystem interface it
    // implements.
    registry.Register<zenk::game::user::UserSystem>();
}

}  // namespace game
