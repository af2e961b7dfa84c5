"""Writes the front end's scene files: content/scenes/Splash.json (the splash screen and the
advertising host, handing over to the main menu through a loading screen) and
content/scenes/MainMenu.json (main menu, mode panel, both level panels, loading panel,
settings, exit confirmation, advertising panel).

The files are generated from this script: change the layout here and run
`python3 tools/make_menu_scenes.py`; hand edits to the JSON are lost on the next run.
UI positions are anchored offsets in UI units from the screen centre (x right, y up), for a
reference screen of about 1000 by 1000 units; a browser front end draws the buttons from them.
"""
import json, os
ROOT=os.path.join(os.path.dirname(os.path.abspath(__file__)), '..')
OUT=os.path.join(ROOT,'content','scenes')
from scene_parts import obj, rect, loop, anim, look_at, write_json

# Build indices, as listed in content/scenes.json.
MAIN_MENU_INDEX=1
GAMEPLAY_INDEX=2

# Where the links lead: content, not code.
ADDRESSES={"privacyPolicy":"https://trailbound.example.com/privacy",
           "moreGames":"https://trailbound.example.com/games",
           "rateUs":"https://trailbound.example.com/rate"}

def menu(handler): return {"target":"MainMenu","handler":f"MainMenu.{handler}"}
def selection(handler, arg=None):
    c={"target":"LevelSlection","handler":f"LevelSlection.{handler}"}
    if arg is not None: c["arg"]=arg
    return c
def tap(*calls, enabled=True, hide=None, show=None):
    c={"type":"Button","onTap":list(calls)}
    if not enabled: c["enabled"]=False
    if hide: c["hideOnTap"]=hide
    if show: c["showOnTap"]=show
    return c
def label(text): return {"type":"Text","text":text}
def image(colour): return {"type":"Image","color":colour}
def ui(name, x, y, *comps, shown=True, children=None, scale=None):
    return obj(name, shown=shown, comps=list(comps)+[rect(x,y)], children=children,
               scale=None if scale is None else [scale[0], scale[1], 1])
def backdrop(name, colour, shown=True):
    """An image with no place of its own: it fills the screen behind what follows it."""
    return obj(name, shown=shown, comps=[image(colour)])
def loading_panel(name, level_no, delay, shown, caption):
    return obj(name, shown=shown,
               comps=[{"type":"Loading","slider":f"Canvas/{name}/LoadingBar","levelNo":level_no,"delayTime":delay}],
               children=[backdrop("LoadingBackground","#1E3A2B"),
                         ui("LoadingBar",0,-300,{"type":"Slider","value":0}),
                         ui("LoadingText",0,-210,label(caption))])

def showcase():
    """The country behind the menus: a grass field with a dirt track, the jeep parked on it
    beside a hut, a fence and rocks, trees further out, and a camera circling the jeep slowly."""
    def part(name, mesh, colour, pos, rot=None, scale=None):
        return obj(name, pos=pos, rot=rot, scale=scale, comps=[{"type":"Renderer","mesh":mesh,"color":colour}])
    jeep=obj("ShowJeep", rot=[0,35,0], children=[
        part("Body","jeep","#3C6E47",[0,0.9,0]),
        part("Roof","jeep_roof","#2F5738",[0,1.7,-0.4])]
        +[part(f"Wheel{k+1}","wheel","#202020",[x,0.4,z]) for k,(x,z) in enumerate([(-0.8,1.3),(0.8,1.3),(-0.8,-1.3),(0.8,-1.3)])])
    # Trees well outside the camera's circle (14 m), none on it.
    trees=[(24,8),(-26,12),(4,-27),(22,-18),(-21,-20),(30,-2),(-31,1),(12,28),(-10,30),(27,20),(-18,26),(-30,-12),(16,-30),(34,12)]
    # "field": a flat sheet of the authored size ("plane" is the eighth level's aircraft).
    scenery=[part("Grass","field","#5E8C3A",[0,0.01,0],scale=[400,1,400]),
             part("Track","field","#8A6A48",[0,0.03,0],rot=[0,35,0],scale=[4.5,1,120])]
    scenery+=[part(f"Tree{k+1}","tree","#4F7942",[x,0,z],scale=[1+0.15*(k%3)]*3) for k,(x,z) in enumerate(trees)]
    scenery+=[part("Rock1","rock","#8D8679",[3,0,2.5]),part("Rock2","rock","#7E776B",[-3.5,0,-2.5],scale=[1.4,1,1.2]),
              part("Hut","hut","#A0522D",[-8,0,5],rot=[0,-20,0]),
              part("Fence","fence","#8B6B4A",[6,0,-6],rot=[0,70,0])]
    # A rig at the jeep turns; its camera, out on the rig's arm, looks at the jeep (the page
    # moves the picture's middle beside the menu's card).
    cam_pos=[0,5,-14]
    rig=obj("ShowRig", comps=[{"type":"RotateTransform","Speed":[0,5,0]}],
            children=[obj("ShowCamera", pos=cam_pos, rot=look_at(cam_pos,[0,1,0]), comps=[{"type":"Camera","depth":0}])])
    return obj("Showcase", children=[jeep]+scenery+[rig])

def write(name, scene):
    write_json(os.path.join(OUT,f"{name}.json"), scene)

# --- Splash ---------------------------------------------------------------------------
# The advertising host is a root of its own, so that keeping it keeps nothing else.
write("Splash",{"objects":[
  obj("AdsHost",comps=[{"type":"CallAds"}]),
  obj("Canvas",comps=[{"type":"splash"}],children=[
     backdrop("SplashImage","#1E3A2B"),
     loading_panel("LoadingPenel",MAIN_MENU_INDEX,0.1,True,"Loading..."),
     # After the loading panel, so that the game's name shows over its backdrop.
     ui("SplashTitle",0,120,label("Trailbound"),scale=(1.8,1.8))])]})

# --- Main menu ------------------------------------------------------------------------
LEVEL_X=[-400,-200,0,200,400]
# What a level's button says under its number.
LEVEL_NAMES=["River","Mangoes","Dust storm","Rain tow","Village","Stuck bus","Railway","Doctors","Stony pass","Mechanic"]
def level_panel(mode, first, select_name, prompt_name):
    """A mode's level panel: five level buttons, the locks over those after the first
    level, the select button and its prompt, and the back control."""
    panel=f"mode{mode}Level"
    kids=[ui("Title",0,300,label(f"Mode {mode}: levels {first+1} to {first+5}"))]
    for k,x in enumerate(LEVEL_X):
        i=first+k
        kids.append(ui(f"Level{i+1}",x,60,tap(selection("Level",i)),label(f"{i+1}\n{LEVEL_NAMES[i]}"),image("#F2C14E")))
        # The level's best time, written by LevelBests when there is one.
        kids.append(ui(f"bestTime{i+1}",x,-40,label("")))
    # Lock entry i covers level index i + 1; drawn after the buttons, so on top of them.
    # A button that never answers catches the taps meant for the level beneath it.
    for k,x in enumerate(LEVEL_X):
        i=first+k
        if i==0: continue
        kids.append(ui(f"lock{i}",x,60,tap(enabled=False),image("#202020"),label("locked")))
    kids+=[ui(select_name,0,-250,tap(selection("Sletect"),enabled=False),label("Select")),
           ui(prompt_name,220,-250,anim([],enabled=False),label("Tap to start")),
           ui(f"LevelBack{mode}",-440,420,tap(selection("Back"),menu("ADS"),hide=[f"Canvas/{panel}"]),label("Back"))]
    return obj(panel,shown=False,children=kids)

# A switch: On to the left of its track, Off to the right, the knob sliding between
# X -40 (on) and 40 (off) over the track; the track's colours are drawn before it. Every
# row of the settings shares its columns: the label, On, the track, Off. A switch's lamps,
# drawn over its knob, sit where the knob rests when they are lit: the "on" lamp at the
# knob's on place, the "off" lamp at its off place, so the lit one is in the knob.
SWITCH_TRACK=(2.0,0.8)
LABEL_X, ON_X, OFF_X = -430, -225, 225
KNOB_ON_X, KNOB_OFF_X = -40, 40
def switch(prefix, off_handler, on_handler, knob, y, knob_x, tracks=(), lamps=()):
    return ([ui(f"{prefix}On",ON_X,y,tap(menu(on_handler)),label("On")),
             ui(f"{prefix}Off",OFF_X,y,tap(menu(off_handler)),label("Off"))]
            +list(tracks)
            +[ui(knob,knob_x,y,image("#FFFFFF"),scale=(0.7,0.7))]
            +list(lamps))

# Rows 140 units apart: two 44 px buttons stay apart on a phone held sideways (390 px
# high), and the whole card fits between the banners on one held upright.
TITLE_Y, GHOST_Y, SOUND_Y, MUSIC_Y, CONTROLS_Y = 330, 190, 50, -90, -230
canvas=obj("Canvas",children=[
  # A light shade over the country behind, so that the menus read against it.
  backdrop("Background",[0.08,0.14,0.1,0.35]),
  obj("menuPenal",children=[
     ui("GameTitle",0,330,label("Trailbound"),scale=(1.8,1.8)),
     ui("PlayButton",0,150,tap(menu("Play")),label("Play")),
     ui("SettingButton",0,40,tap(menu("Setting")),label("Settings")),
     ui("PrivacyButton",-300,-300,tap(menu("Privacy")),label("Privacy policy")),
     ui("RateUsButton",0,-300,tap(menu("RateUs")),label("Rate us")),
     ui("MoreGamesButton",300,-300,tap(menu("MoreGames")),label("More games")),
     ui("ExitButton",0,-70,tap(menu("Exit")),label("Exit")),
     # The page opens a replay file from here; the game itself does nothing on it.
     ui("ReplayButton",0,-180,tap(),label("Watch a replay"))]),
  obj("modepenal",shown=False,children=[
     ui("mode_1",-200,60,tap(menu("Mode1")),label("Mode 1"),image("#F2C14E")),
     ui("mode_2",200,60,tap(menu("Mode2")),label("Mode 2"),image("#F2C14E")),
     ui("slect",0,-250,tap(menu("Slect"),enabled=False),label("Select")),
     ui("slectText",220,-250,anim([],enabled=False),label("Tap to go on")),
     ui("ModeBack",-440,420,tap(menu("Back")),label("Back"))]),
  level_panel(1,0,"select","SlectText"),
  level_panel(2,5,"select2","SlectText2"),
  loading_panel("LoadingPenel",GAMEPLAY_INDEX,0,False,"Loading level..."),
  # One card: Back beside the title, the ghost's switch, then a row each for the sound,
  # the music and the controls.
  obj("settingPenal",shown=False,children=[
     ui("SettingsTitle",0,TITLE_Y,label("Settings")),
     ui("SoundLabel",LABEL_X,SOUND_Y,label("Sound"))]
     # The sound knob starts on: every launch starts with sound on.
     +switch("Sound","SoundBtnOff","SoundBtnOn","img",SOUND_Y,KNOB_ON_X,
             tracks=[ui("SoundTrack",0,SOUND_Y,image("#5D6D63"),scale=SWITCH_TRACK)])
     +[ui("MusicLabel",LABEL_X,MUSIC_Y,label("Music"))]
     +switch("Music","MusicBtnOff","MusicBtnOn","img2",MUSIC_Y,KNOB_OFF_X,
             tracks=[ui("musicRedBg",0,MUSIC_Y,image("#C0392B"),scale=SWITCH_TRACK),
                     ui("musicgreenBg",0,MUSIC_Y,image("#27AE60"),shown=False,scale=SWITCH_TRACK)],
             # The knob's lamp: red while the music is off, green while on.
             lamps=[ui("redmov",KNOB_OFF_X,MUSIC_Y,image("#E74C3C"),scale=(0.4,0.4)),
                    ui("greenMov",KNOB_ON_X,MUSIC_Y,image("#2ECC71"),shown=False,scale=(0.4,0.4))])
     +[ui("ControlsLabel",LABEL_X,CONTROLS_Y,label("Controls")),
       ui("SteeringButton",-150,CONTROLS_Y,tap(menu("Sterring")),label("Wheel")),
       ui("ButtonsButton",150,CONTROLS_Y,tap(menu("bottonCTRL")),label("Buttons")),
       # The chosen layout is underlined, clear of its button at every size.
       ui("steering",-150,CONTROLS_Y-78,image("#FFD23F"),scale=(1.8,0.08)),
       ui("arrows",150,CONTROLS_Y-78,image("#FFD23F"),shown=False,scale=(1.8,0.08)),
       # The ghost of the best run in later runs: one switch that says which is in force.
       ui("ghostSwitch",0,GHOST_Y,tap({"target":"GhostSetting","handler":"GhostSetting.SwitchGhost"}),label("Ghost: shown")),
       ui("SettingBackButton",LABEL_X+30,TITLE_Y,tap(menu("SettingBack")),label("Back"))]),
  obj("exitPenal",shown=False,children=[
     ui("ExitQuestion",0,120,label("Leave the game?")),
     ui("YesButton",-120,-40,tap(menu("Yes")),label("Yes")),
     ui("NoButton",120,-40,tap(menu("No")),label("No"))]),
  # The advertising break covers the menu and takes its taps.
  obj("Adspenal",shown=False,children=[backdrop("AdsShade","#000000"),ui("AdsText",0,0,label("Advertisement"))]),
])

main_menu=dict({"type":"MainMenu",
  "exitPenal":"Canvas/exitPenal","Adspenal":"Canvas/Adspenal","menuPenal":"Canvas/menuPenal",
  "settingPenal":"Canvas/settingPenal","slect":"Canvas/modepenal/slect","slectText":"Canvas/modepenal/slectText",
  "modepenal":"Canvas/modepenal","mode1Level":"Canvas/mode1Level","mode2Level":"Canvas/mode2Level",
  "mode_1":"Canvas/modepenal/mode_1","mode_2":"Canvas/modepenal/mode_2",
  "steering":"Canvas/settingPenal/steering","arrows":"Canvas/settingPenal/arrows","bgMusic":"bgMusic",
  "musicRedBg":"Canvas/settingPenal/musicRedBg","musicgreenBg":"Canvas/settingPenal/musicgreenBg",
  "redmov":"Canvas/settingPenal/redmov","greenMov":"Canvas/settingPenal/greenMov",
  "img":"Canvas/settingPenal/img","img2":"Canvas/settingPenal/img2"},**ADDRESSES)

def level_path(i): return f"Canvas/mode{1 if i<5 else 2}Level/Level{i+1}"
selection_script={"type":"LevelSlection",
  "select":"Canvas/mode1Level/select","select2":"Canvas/mode2Level/select2",
  "levels":[level_path(i) for i in range(10)],
  "locks":[f"Canvas/mode{1 if i+1<5 else 2}Level/lock{i+1}" for i in range(9)],
  "LoadingPenel":"Canvas/LoadingPenel",
  "SlectText":"Canvas/mode1Level/SlectText","SlectText2":"Canvas/mode2Level/SlectText2"}

write("MainMenu",{"objects":[
  obj("MainMenu",comps=[main_menu]),
  obj("LevelSlection",comps=[selection_script]),
  obj("LevelBests",comps=[{"type":"LevelBests","bestTimes":[f"Canvas/mode{1 if i<5 else 2}Level/bestTime{i+1}" for i in range(10)]}]),
  obj("GhostSetting",comps=[{"type":"GhostSetting","ghostSwitch":"Canvas/settingPenal/ghostSwitch"}]),
  obj("bgMusic",shown=False,comps=[loop("menu_music")]),
  showcase(),
  canvas]})
print("ok")
