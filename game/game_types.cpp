// One line per class: a new component or state behaviour is its class file plus its line
// here, under its subsystem.
#include "game/game_types.h"

#include "game/ads/ads_manager.h"
#include "game/ads/google_ad_mob_controller.h"
#include "game/ads/show_ads.h"
#include "game/camera/atmo_xfade.h"
#include "game/camera/follow_controller.h"
#include "game/camera/smooth_follow_camera.h"
#include "game/core/game_controller.h"
#include "game/core/game_manager.h"
#include "game/core/init_preferences.h"
#include "game/core/level.h"
#include "game/core/player.h"
#include "game/dino/comp_cs.h"
#include "game/dino/dilo_cs.h"
#include "game/dino/dino_jump_lift.h"
#include "game/dino/player_on_state.h"
#include "game/dino/rex_cs.h"
#include "game/flow/demo_walk.h"
#include "game/flow/game_over.h"
#include "game/flow/game_pause.h"
#include "game/flow/game_play_panel.h"
#include "game/flow/game_play_ui.h"
#include "game/flow/health_warning.h"
#include "game/flow/how_to_hunt.h"
#include "game/flow/level_complete.h"
#include "game/flow/level_complete_assault.h"
#include "game/flow/level_complete_screen.h"
#include "game/flow/level_tally.h"
#include "game/flow/loading_screen.h"
#include "game/flow/prey_pointer.h"
#include "game/flow/sound_cue_markers.h"
#include "game/flow/timer.h"
#include "game/menus/auto_type.h"
#include "game/menus/basic_tween_ui.h"
#include "game/menus/binding_row.h"
#include "game/menus/dino_selection.h"
#include "game/menus/generate_coin.h"
#include "game/menus/level_item.h"
#include "game/menus/level_selection.h"
#include "game/menus/levell_selection.h"
#include "game/menus/main_menu.h"
#include "game/menus/main_menue.h"
#include "game/menus/mode_selection.h"
#include "game/menus/rate_us.h"
#include "game/menus/scene_link.h"
#include "game/menus/selection_menu.h"
#include "game/menus/selection_vehicle.h"
#include "game/menus/setting_button.h"
#include "game/menus/settings_item.h"
#include "game/menus/settings_menu.h"
#include "game/menus/settings_row.h"
#include "game/menus/settings_screen.h"
#include "game/menus/ui_top_bar.h"
#include "game/ui/actor.h"
#include "game/ui/load_main_menu_widget.h"
#include "game/ui/palette_colour.h"
#include "game/ui/ui_manager.h"
#include "game/ui/ui_screen.h"
#include "game/ui/ui_screen_animation.h"
#include "game/ui/w_audio_settings.h"
#include "game/ui/w_game_settings.h"
#include "game/ui/w_main_menu.h"
#include "game/ui/w_mini_game.h"
#include "game/ui/w_pop_up.h"
#include "game/ui/w_save_changes.h"
#include "game/ui/w_setting.h"
#include "game/ui/widget.h"
#include "game/ui/widget_manager.h"
#include "game/ui/widget_tween.h"
#include "game/wildlife/destroy_me.h"
#include "game/wildlife/elephant_script.h"
#include "game/wildlife/elephant_script_enable.h"
#include "game/wildlife/enemy_attack_volume.h"
#include "game/wildlife/enemy_dino_onstate.h"
#include "game/wildlife/enemy_dino_onstate1.h"
#include "game/wildlife/enemy_dino_onstate2.h"
#include "game/wildlife/enemy_dino_places.h"
#include "game/wildlife/enemy_dino_script.h"
#include "game/wildlife/enemy_dino_script1.h"
#include "game/wildlife/enemy_dino_script2.h"
#include "game/wildlife/enemy_health_bar_follow.h"
#include "game/wildlife/enemy_script.h"
#include "game/wildlife/enemy_script_enable.h"
#include "game/wildlife/hippopotamus_script.h"
#include "game/wildlife/hippopotamus_script_enable.h"
#include "game/wildlife/inst_animals.h"
#include "game/wildlife/lion_script.h"
#include "game/wildlife/lion_script_enable.h"
#include "game/wildlife/rhinoceros_script.h"
#include "game/wildlife/rhinoceros_script_enable.h"
#include "game/wildlife/zebra_script.h"
#include "game/wildlife/zebra_script_enable.h"
#include "platform/animation/state_machine_behaviour.h"
#include "platform/core/reflect.h"
#include "platform/physics/layer_mask.h"

using engine::RegisterComponent;
using engine::RegisterStateBehaviour;

// Registration is by explicit call, one class at a time, with the class given as a template
// argument. That is why a new class needs its header included above as well as its line here. The
// groups follow the subsystems and not the include order, which is alphabetical by path.
void RegisterGameTypes() {
    // core
    RegisterComponent<GameManager>();
    RegisterComponent<GameController>();
    RegisterComponent<Level>();
    RegisterComponent<Player>();
    RegisterComponent<InitPreferences>();

    // dino
    RegisterComponent<dilo_cs>();
    // The lower-case class names in this group are the real type names, spelled as in their
    // headers.
    RegisterComponent<comp_cs>();
    RegisterComponent<rex_cs>();
    // A state behaviour is registered with a string as well as its type, unlike a component, whose
    // call takes no argument. The compiler does not check the string against the class, so
    // renaming the class leaves the string as it was, and each has to be changed on purpose.
    RegisterStateBehaviour<PlayerOnState>("PlayerOnState");
    RegisterStateBehaviour<DinoJumpLift>("DinoJumpLift");

    // wildlife
    engine::LayerMask::SetLayerName(AnimalBehaviour::kPreyLayer, "Prey");
    // The layer call above is the one statement in this function that registers no class. It takes
    // its number from AnimalBehaviour::kPreyLayer, so the name "Prey" follows that constant if the
    // number changes.
    RegisterComponent<ElephantScript>();
    RegisterComponent<HippopotamusScript>();
    RegisterComponent<LionScript>();
    RegisterComponent<RhinocerosScript>();
    RegisterComponent<ZebraScript>();
    RegisterComponent<EnemyScript>();
    // Each of the six scripts above has a partner here with the suffix Enable, in the same order.
    // They are separate types, so a new animal built the same way needs two lines and two
    // includes.
    RegisterComponent<ElephantScriptEnable>();
    RegisterComponent<HippopotamusScriptEnable>();
    RegisterComponent<LionScriptEnable>();
    RegisterComponent<RhinocerosScriptEnable>();
    RegisterComponent<ZebraScriptEnable>();
    RegisterComponent<EnemyScriptEnable>();
    RegisterComponent<InstAnimals>();
    RegisterComponent<EnemyDinoPlaces>();
    RegisterComponent<DestroyMe>();
    // Three separate classes told apart by their suffix: none, 1 and 2. Registering one does not
    // cover the others.
    RegisterComponent<EnemyDinoScript>();
    RegisterComponent<EnemyDinoScript1>();
    RegisterComponent<EnemyDinoScript2>();
    // These carry the same three suffixes as the EnemyDinoScript classes. Here the suffix stands
    // twice on a line, in the type and in the string, so a copied line has to be changed in both
    // places; a string left unchanged would still compile.
    RegisterStateBehaviour<EnemyDinoOnstate>("EnemyDinoOnstate");
    RegisterStateBehaviour<EnemyDinoOnstate1>("EnemyDinoOnstate1");
    RegisterStateBehaviour<EnemyDinoOnstate2>("EnemyDinoOnstate2");
    RegisterComponent<EnemyAttackVolume>();
    RegisterComponent<EnemyHealthBarFollow>();

    // camera
    RegisterComponent<SmoothFollowCamera>();
    RegisterComponent<FollowController>();
    RegisterComponent<AtmoXfade>();

    // flow
    RegisterComponent<GamePlayPanel>();
    // LevelCompleteScreen, LevelComplete and LevelCompleteAssault are three types with headers of
    // their own, not one type under several names.
    RegisterComponent<LevelCompleteScreen>();
    RegisterComponent<LevelComplete>();
    RegisterComponent<LevelCompleteAssault>();
    RegisterComponent<GameOver>();
    RegisterComponent<GamePause>();
    RegisterComponent<GamePlayUI>();
    RegisterComponent<LoadingScreen>();
    // The fields, the computed "counting" value and the StartTime and StopTime methods are named
    // in the class's own reflection block, not here. A new Timer field therefore needs a line
    // there and no change to this call.
    RegisterComponent<Timer>();
    RegisterComponent<DemoWalk>();
    RegisterComponent<LevelTally>();
    RegisterComponent<HealthWarning>();
    RegisterComponent<PreyPointer>();
    // SoundCues has no line beside this one because it is not a component: it is a class of static
    // functions that the markers call directly.
    RegisterComponent<SoundCueMarkers>();
    RegisterComponent<HowToHunt>();

    // menus
    RegisterComponent<LevelSelection>();
    RegisterComponent<DinoSelection>();
    // LevellSelection, with the double l, is a different class from LevelSelection two lines up,
    // and each has its own header. Correcting the spelling here would name the wrong type and
    // register LevelSelection twice.
    RegisterComponent<LevellSelection>();
    RegisterComponent<LevelItem>();
    // MainMenue and MainMenu are likewise two classes with two headers, and both need their line.
    RegisterComponent<MainMenue>();
    RegisterComponent<MainMenu>();
    RegisterComponent<SelectionMenu>();
    RegisterComponent<SettingsMenu>();
    RegisterComponent<SettingsRow>();
    RegisterComponent<BindingRow>();
    RegisterComponent<SettingsScreen>();
    RegisterComponent<SettingsItem>();
    RegisterComponent<RateUS>();
    RegisterComponent<UITopBar>();
    // SettingButton is singular, unlike the Settings classes above, so a search for "Settings"
    // passes over it.
    RegisterComponent<SettingButton>();
    RegisterComponent<ModeSelection>();
    RegisterComponent<SelectionVehicle>();
    RegisterComponent<AutoType>();
    RegisterComponent<BasicTweenUI>();
    RegisterComponent<GenerateCoin>();
    RegisterComponent<SceneLink>();

    // ui
    RegisterComponent<UIManager>();
    RegisterComponent<UIScreen>();
    RegisterComponent<UIScreenAnimation>();
    RegisterComponent<PaletteColour>();
    // The namespace and the class share a name here, so the last Actor is the type and the one
    // before it its namespace. The same holds for Widget in the next line.
    RegisterComponent<Tandril::Actor::Actor>();
    RegisterComponent<Tandril::Widget::Widget>();
    RegisterComponent<Tandril::Widget::WidgetTween>();
    RegisterComponent<Tandril::Widget::WidgetManager>();
    RegisterComponent<Tandril::Widget::LoadMainMenuWidget>();
    // The classes with a small w are spelled so in code, while their headers write it as a `w_`
    // prefix. wMainMenu is a third type beside the global MainMenu and MainMenue, kept apart from
    // them by its prefix and its namespace.
    RegisterComponent<Tandril::Widget::wMainMenu>();
    RegisterComponent<Tandril::Widget::wSetting>();
    RegisterComponent<Tandril::Widget::wAudioSettings>();
    RegisterComponent<Tandril::Widget::wGameSettings>();
    RegisterComponent<Tandril::Widget::wSaveChanges>();
    RegisterComponent<Tandril::Widget::wMiniGame>();
    RegisterComponent<Tandril::Widget::wPopUp>();

    // ads
    RegisterComponent<AdsManager>();
    // This class name starts with a small letter, unlike its neighbours, and its header is
    // show_ads.h.
    RegisterComponent<showAds>();
    RegisterComponent<GoogleAdMobController>();
}
