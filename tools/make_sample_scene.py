"""Writes the gameplay scene's files: content/scenes/SampleScene.json and one file a level
group in content/scenes/levels/, plus content/render/skies.json.

The scene files are generated from this script: change the layout here (tracks, zones,
cutscenes, HUD) and run `python3 tools/make_sample_scene.py`; hand edits to the JSON are
lost on the next run. The engine reads only the JSON.
"""
import json, os
ROOT=os.path.join(os.path.dirname(os.path.abspath(__file__)), '..')
OUT=os.path.join(ROOT,'content','scenes')
from scene_parts import *
import story_levels_2_5, story_levels_6_8, story_levels_8_10
STORIES=(story_levels_2_5, story_levels_6_8, story_levels_8_10)

objectives=[
 "Bring the passengers home across the river",
 "Deliver the mango boxes to the market",
 "Drive through the forest before the storm of dust",
 "Learn the 4x4 ranges and tow the stuck jeep in the rain",
 "Take the driver to his village",
 "Pick up the bus passengers stuck in the mud",
 "Cross the rails and reach the station",
 "Bring the doctors to the burning forest",
 "Carry the workers over the stony pass",
 "Fetch the mechanic for the broken-down jeep",
]

import math
# Each level's route (local x, z in metres from its start marker) and the zones on it:
# (tag, fraction along the route, length along it, width).
TRACKS = {
 1: ([(0,0),(0,80),(30,160),(30,260),(0,340),(0,420)],
     [("checkpoint",0.15,4,14),("WatEffectLow",0.30,30,16),("water",0.45,40,16),("checkpoint",0.60,4,14),("mud1",0.75,30,16),("Finish",0.97,6,16)]),
 2: ([(0,0),(0,100),(-40,200),(-40,320),(20,420),(20,520)],
     [("mud1",0.12,25,16),("checkpoint",0.25,4,14),("mud",0.38,40,16),("water",0.55,35,16),("stone",0.70,50,16),("checkpoint",0.85,4,14),("Finish",0.97,6,16)]),
 3: ([(0,0),(0,120),(50,220),(50,360),(0,460),(0,600)],
     [("checkpoint",0.10,4,14),("mud",0.25,40,16),("slip",0.42,50,16),("water",0.58,35,16),("stone",0.72,40,16),("checkpoint",0.86,4,14),("Finish",0.97,6,16)]),
 4: ([(0,0),(0,90),(0,200),(40,300),(40,420),(0,520),(0,640)],
     [("TutorialStart",0.08,6,16),("mud",0.16,45,16),("TutorialEnd",0.26,6,16),("JeepAttach",0.40,8,16),("water",0.55,35,16),("checkpoint",0.70,4,14),("mud1",0.82,30,16),("Finish",0.97,6,16)]),
 5: ([(0,0),(0,100),(60,180),(60,300),(0,380),(0,480)],
     [("mud1",0.15,30,16),("checkpoint",0.28,4,14),("fountain",0.42,30,30),("water",0.58,30,16),("mud",0.74,40,16),("checkpoint",0.86,4,14),("Finish",0.97,6,16)]),
 6: ([(0,0),(0,140),(-50,240),(-50,380),(0,480),(0,600)],
     [("mud",0.15,45,16),("pick",0.32,8,16),("water",0.50,35,16),("checkpoint",0.66,4,14),("stone",0.80,40,16),("Finish",0.97,6,16)]),
 7: ([(0,0),(0,110),(70,210),(70,330),(140,430),(140,560)],
     [("mud1",0.12,30,16),("checkpoint",0.24,4,14),("water",0.38,35,16),("stone",0.55,50,16),("slip",0.70,40,16),("mud",0.84,35,16),("Finish",0.97,6,16)]),
 8: ([(0,0),(0,120),(-60,220),(-60,360),(0,460),(0,580)],
     [("doctorPick",0.12,8,16),("mud",0.28,40,16),("checkpoint",0.42,4,14),("water",0.56,35,16),("WatEffectLow",0.70,30,16),("checkpoint",0.84,4,14),("Finish",0.97,6,16)]),
 9: ([(0,0),(0,150),(50,260),(50,420),(-20,540),(-20,700)],
     [("stone",0.10,60,16),("mud",0.26,40,16),("WatEffectLow",0.38,30,16),("water",0.48,35,16),("slip",0.62,45,16),("stone",0.76,60,16),("checkpoint",0.88,4,14),("Finish",0.97,6,16)]),
 10: ([(0,0),(0,110),(45,200),(45,330),(0,430),(0,560)],
     [("mud1",0.10,30,16),("mechanicPick",0.24,8,16),("mud",0.38,40,16),("water",0.54,35,16),("fountain",0.68,25,30),("checkpoint",0.82,4,14),("Finish",0.97,6,16)]),
}

def along(points, f):
    """Point and heading (degrees about y) at fraction f of the polyline."""
    segs=[(points[i],points[i+1]) for i in range(len(points)-1)]
    lens=[math.dist(a,b) for a,b in segs]
    d=f*sum(lens)
    for (a,b),l in zip(segs,lens):
        if d<=l:
            t=d/l
            return (a[0]+(b[0]-a[0])*t, a[1]+(b[1]-a[1])*t), math.degrees(math.atan2(b[0]-a[0], b[1]-a[1]))
        d-=l
    a,b=segs[-1]
    return b, math.degrees(math.atan2(b[0]-a[0], b[1]-a[1]))

def track_objects(n):
    points, zones = TRACKS[n]
    route=obj("Route", children=[obj(f"wp{k+1}", pos=[float(x),0.0,float(z)]) for k,(x,z) in enumerate(points)])
    out=[route]
    counts={}
    for tag,f,length,width in zones:
        (x,z),yaw=along(points,f)
        counts[tag]=counts.get(tag,0)+1
        name=f"{tag}{counts[tag]}"
        comps=[{"type":"Collider","trigger":True,"size":[float(width),4.0,float(length)],"center":[0,2.0,0]}]
        kids=None
        if tag=="checkpoint":
            comps.append({"type":"Checkpoint","checkpoint":"./gate","text":"./passed"})
            kids=[obj("gate",comps=[{"type":"Renderer","mesh":"gate","color":"#F2C14E"}]),
                  obj("passed",shown=False,comps=[{"type":"Text","text":"Checkpoint!"}])]
        elif tag=="slip":
            comps.append({"type":"Slippery","slipperyMaterial":"ice"})
            comps.append({"type":"Renderer","mesh":"ground_slip","color":"#BFD7EA"})
        elif tag=="Finish":
            comps.append({"type":"WinPoint"})
            comps.append({"type":"Renderer","mesh":"finish","color":"#FFFFFF"})
        else:
            ground={"mud":"#5A3E2B","mud1":"#7A5C3E","water":"#2E6FA8","WatEffectLow":"#5C9BD1","stone":"#8C8C8C","fountain":"#7FC8F8"}.get(tag)
            if ground: comps.append({"type":"Renderer","mesh":"ground_"+tag,"color":ground})
        out.append(obj(name, tag=tag, pos=[round(x,3),0.0,round(z,3)], rot=[0.0,round(yaw,3),0.0], comps=comps, children=kids))
    return out

def closing_objects(n):
    """What each level's closing scene needs beyond the shared cameras."""
    out=[]
    end=TRACKS[n][0][-1]
    drop=[float(end[0])+6.0, 0.0, float(end[1])+10.0]
    if n==1:
        out.append(obj("Targetpos2", pos=drop))
        out.append(obj("animatedMen1", shown=False, pos=[drop[0]+2, 0, drop[2]], children=[
            obj("man3", comps=[anim(["man1"]), {"type":"Renderer","mesh":"person","color":"#8D5524"}]),
            obj("man4", comps=[anim(["man2"]), {"type":"Renderer","mesh":"person","color":"#E0AC69"}])]))
    if n==6:
        out.append(obj("dropPos", pos=drop))
        # The drop-off scene is built around a fixed local point of its group.
        group=[369.12+drop[0], 7.72, 244.0+drop[2]]
        out.append(obj("dropScene6", pos=group, children=[
            walker("dumper_last_1", [-369.12-1.5, -7.72, -244.0], [(-369.12-6, -7.72, -244.0+4)], ("walk","jump")),
            walker("dumper_last_2", [-369.12-2.5, -7.72, -244.0], [(-369.12-7, -7.72, -244.0+6)], ("walk","jump")),
            walker("last_3", [-369.12+1, -7.72, -244.0-1], [(-369.12+8, -7.72, -244.0+2)]),
            walker("last_4", [-369.12+1.5, -7.72, -244.0-2], [(-369.12+9, -7.72, -244.0+5)]),
            walker("last_5", [-369.12+0.5, -7.72, -244.0-3], [(-369.12+10, -7.72, -244.0+8)])]))
    if n==7:
        out.append(obj("target7_end", pos=drop))
        group=[369.12+drop[0], 7.72, 244.0+drop[2]]
        out.append(obj("dropScene7", pos=group, children=[
            walker("last7_1", [-369.12+1, -7.72, -244.0-1], [(-369.12+8, -7.72, -244.0+3), (-369.12+14, -7.72, -244.0+12)]),
            walker("last7_2", [-369.12+1.5, -7.72, -244.0-2], [(-369.12+9, -7.72, -244.0+5)]),
            walker("last7_3", [-369.12+0.5, -7.72, -244.0-3], [(-369.12+10, -7.72, -244.0+8)]),
            walker("last7_4", [-369.12+2, -7.72, -244.0-1], [(-369.12+11, -7.72, -244.0+4)])]))
    if n==8:
        out.append(obj("targetpos8", pos=drop))
        out += [walker(f"doctor_last_{k}", [drop[0]+1.5, 0, drop[2]-k], [(drop[0]+8, 0, drop[2]+6+k)], ("doctor",)) for k in (1,2,3)]
    if n==9:
        out.append(obj("targetPos9", pos=drop))
        out.append(obj("alcohals2", pos=[drop[0]-4, 0, drop[2]], comps=[{"type":"Renderer","mesh":"crates","color":"#9C6B30"}]))
        out.append(obj("cutscene9_2", shown=False, pos=drop, comps=[{"type":"DirectedScene","duration":10,"tracks":[]}],
            children=[obj("cam9_2", pos=[6, 4, -8], comps=[{"type":"Camera","depth":10}])]))
    if n==10:
        out.append(obj("targetPos10", pos=drop))
        out.append(walker("mechanic", [drop[0]+1.5, 0, drop[2]], [(drop[0]+10, 0, drop[2]+4)]))

    return out

ROOTS = {1:"Cutscen1st",2:"Cutscen2st",3:"Cutscen3rd",4:"Cutscen4th",5:"Cutscen5th",6:"Cutscen6th",7:"Cutscen7th",8:"Cutscen8th",9:"Cutscen9th",10:"Cutscen10th"}
# The second level's opening holds the whole box loading: its script sits on the root.
OPENING_SECONDS = {1:25.0,2:24.0,3:7.0,4:9.0,5:8.0,6:10.0,7:7.5,8:9.0,9:6.0,10:8.0}
def opening_objects(n):
    """The level's opening cutscene (its own camera and skip button) and what its end shows."""
    root=ROOTS[n]
    dur=OPENING_SECONDS[n]
    kids=[obj(f"openingCam{n}", pos=[12,6,-14], comps=[{"type":"Camera","depth":10}]),
          skip_button(f"SkipButton{n}", "GamePlay.SkipButton")]
    comps=[directed(dur, f"./openingCam{n}", "GamePlay.SkipButton")]
    for story in STORIES:
        more_comps, more_kids = story.opening(n, root)
        comps += more_comps
        kids += more_kids
    out=[]
    if n==1:
        tyres=[obj(f"jeep1Tyre{k+1}", pos=[(-0.8 if k%2==0 else 0.8),0.4,(1.3 if k<2 else -1.3)],
                   comps=[{"type":"RotateTransform","Speed":[360,0,0]},{"type":"Renderer","mesh":"wheel","color":"#202020"}]) for k in range(4)]
        kids += [obj("jeep1", pos=[-2.19,1.502,-40.0], comps=[{"type":"Renderer","mesh":"jeep","color":"#8A2D2D"}], children=tyres),
                 obj("animatedMen", children=[walker("Girl1",[2,0,16],[(6,0,24),(10,0,30)],("man1",)),
                                             walker("man2",[3,0,16],[(7,0,26)],("man2",))]),
                 obj("Targetpos1", pos=[0.5,0,14])]
        comps.append({"type":"Level1Cutscene","Player":"Player","animatedMen":f"Levels/Level1/{root}/animatedMen",
            "Targetpos1":f"Levels/Level1/{root}/Targetpos1","jeep1":f"Levels/Level1/{root}/jeep1",
            "Girl1":f"Levels/Level1/{root}/animatedMen/Girl1","man2":f"Levels/Level1/{root}/animatedMen/man2",
            "girl":"Levels/Level1/girl","jeep1Tyres":[f"Levels/Level1/{root}/jeep1/jeep1Tyre{k+1}" for k in range(4)]})
        out.append(walker("girl",[1.5,0,15],[(4,0,22),(4,0,34),(-6,0,40)]))
    out.append(obj(root, comps=comps, children=kids))
    out.append(obj(f"afterOpening{n}", shown=False, pos=[6,0,8], comps=[{"type":"Renderer","mesh":"signpost","color":"#E8D5B7"}]))
    return out

levels=[]
for i in range(10):
    n=i+1
    x=float(i*1000)
    kids=[obj(f"StartPoint{n}", shown=False, pos=[0,0,0], comps=[{"type":"Renderer","mesh":"marker","color":"#FFD23F"}]),
          obj(f"Music{n}", comps=[loop("wind_loop" if n in (3,9) else "rain_loop" if n==4 else "level_music")])] + track_objects(n)
    kids += closing_objects(n)
    kids += opening_objects(n)
    for story in STORIES: kids += story.objects(n)
    if n==4:
        kids.append(obj("attachTrigger", shown=False, pos=[0,0,0], comps=[{"type":"Renderer","mesh":"tow_hint","color":"#FFD23F"}]))
    if n==2:
        kids.append(obj("Mangoboxes", shown=False, pos=[3,0,6], comps=[{"type":"Renderer","mesh":"boxes","color":"#C8A050"}]))
    pos=[x,0,0]
    for story in STORIES:
        moved=getattr(story,"group_position",lambda n: None)(n)
        if moved is not None: pos=moved
    g=obj(f"Level{n}", shown=False, pos=pos, children=kids)
    with open(f"{OUT}/levels/level{n}.json","w") as f: json.dump(g,f,indent=1); f.write("\n")
    levels.append({"include":f"levels/level{n}.json"})

wheels=[]
for nm,(wx,wz),steer in [("WheelFL",(-0.8,1.3),True),("WheelFR",(0.8,1.3),True),("WheelRL",(-0.8,-1.3),False),("WheelRR",(0.8,-1.3),False)]:
    wheels.append(obj(nm,pos=[wx,0.4,wz],comps=[{"type":"VehicleWheel","radius":0.4,"steers":steer},{"type":"Renderer","mesh":"wheel","color":"#202020"},
        {"type":"ColorChanger","startAlbedoColor":"#202020","endAlbedoColor":"#4A3424","startEmissionColor":[0,0,0,1],"endEmissionColor":[0,0,0,1],"duration":3},
        {"type":"TrailRenderer","emitting":False}]))
def mud_fader(colour): return {"type":"ColorChanger","startAlbedoColor":colour,"endAlbedoColor":"#5A3E2B","startEmissionColor":[0,0,0,1],"endEmissionColor":[0.08,0.05,0.02,1],"duration":3}
def emitters(prefix, count, size, rate):
    return [obj(f"{prefix}{k+1}",pos=[(-0.8 if k%2==0 else 0.8),0.2,(1.3 if k<2 else -1.3)],comps=[{"type":"ParticleSystem","startSize":size,"rate":rate,"lifetime":0.8,"maxParticles":128}]) for k in range(count)]
player_comps=[
    {"type":"PhysicsBody","mass":1500,"drag":0.3,"interpolation":1},
    {"type":"Collider","size":[1.8,1.6,4.0],"center":[0,0.8,0]},
    {"type":"VehicleController","topSpeed":60}]
player_comps.append({"type":"Player","countText":"Canvas/countText","bgMusic":"bgMusic","attachTrigger":"Levels/Level4/attachTrigger",
      "butt4x4":"Canvas/DriveControls/butt4x4",
      "tyremarks":[f"Player/{w}" for w in ("WheelFL","WheelFR","WheelRL","WheelRR")],
      "waterEffect":[f"Player/watereffect/waterEffect{k}" for k in range(1,5)],
      "mudEffect":[f"Player/mudeffect/mudEffect{k}" for k in range(1,5)],
      "watereffect":"Player/watereffect","mudeffect":"Player/mudeffect","stoneEffect":"Player/stoneEffect",
      "tyreSlip":[f"Player/{w}" for w in ("WheelFL","WheelFR","WheelRL","WheelRR")],
      "mudtexturesObject":["Player/Body","Player/Roof"],
      "Tyremudtextures":[f"Player/{w}" for w in ("WheelFL","WheelFR","WheelRL","WheelRR")],
      "high":"Canvas/DriveControls/butt4x4/high","high1":"Canvas/DriveControls/butt4x4/high1",
      "low":"Canvas/DriveControls/butt4x4/low","low1":"Canvas/DriveControls/butt4x4/low1"})
player=obj("Player",tag="Player",pos=[0,0,0],comps=player_comps,
    children=[obj("Body",pos=[0,0.9,0],comps=[{"type":"Renderer","mesh":"jeep","color":"#3C6E47"},mud_fader("#3C6E47")]),
              obj("Roof",pos=[0,1.7,-0.4],comps=[{"type":"Renderer","mesh":"jeep_roof","color":"#2F5738"},mud_fader("#2F5738")])]
      +wheels+[obj("leftdoor",pos=[-0.9,0.9,0.4],comps=[anim(["door"]),{"type":"Renderer","mesh":"door","color":"#3C6E47"}]),
               obj("rightDoor",pos=[0.9,0.9,0.4],comps=[anim(["door"]),{"type":"Renderer","mesh":"door","color":"#3C6E47"}]),
               obj("FRdoor",pos=[0.9,0.9,1.2],comps=[anim(["door"]),{"type":"Renderer","mesh":"door","color":"#3C6E47"}]),
               obj("jeepbox",shown=False,pos=[0,1.2,-1.4],comps=[{"type":"Renderer","mesh":"boxes","color":"#C8A050"}]),
               obj("dumpersit_6_jeep",shown=False,pos=[0,1.2,-1.4],comps=[{"type":"Renderer","mesh":"passengers","color":"#D9A066"}]),
               obj("sitMen",shown=False,pos=[0,1.1,-0.6],comps=[{"type":"Renderer","mesh":"passengers","color":"#D9A066"}]),
      obj("watereffect",shown=False,children=emitters("waterEffect",4,1.3,60)),
      obj("mudeffect",shown=False,children=emitters("mudEffect",4,1.0,50)),
      obj("stoneEffect",shown=False,pos=[0,0.1,-1.8],comps=[{"type":"ParticleSystem","startSize":0.4,"rate":30,"lifetime":0.6,"maxParticles":64}])])
# Story content that rides on the player's jeep.
for story in STORIES:
    if hasattr(story, "player_objects"): player["children"] += story.player_objects()

LAMP=[1.3,0.6,1]
hud=obj("Canvas",children=[
  obj("changeTxt",comps=[{"type":"Text","text":""},rect(0,480)]),
  obj("countText",comps=[{"type":"Text","text":"0"},rect(-420,380)]),
  obj("DriveControls",comps=[{"type":"MobileControlLayout","vehicle":"Player"}],children=[
     obj("EngineButton",comps=[button("GamePlay.EngineSatrtButton"),rect(420,-380)]),
     obj("PauseButton",comps=[button("GamePlay.Pause"),rect(-480,460)]),
     obj("LayoutSwitch",comps=[button("GamePlay.DriveCTRL"),rect(480,460)]),
     obj("mudpanel",shown=False,children=[
        obj("Button4x4High",comps=[button("GamePlay.Button4x4High"),rect(300,-140)]),
        obj("Button4x4Low",comps=[button("GamePlay.Button4x4Low"),rect(300,-240)]),
     ]),
     obj("handlow",shown=False,comps=[rect(200,-240)]),
     obj("butt4x4",children=[
        # Lamps beside the range buttons: lit (yellow) for the range in use.
        obj("high",scale=LAMP,comps=[{"type":"AnimationController","enabled":False},{"type":"Image","color":"#FFFFFF"},{"type":"Text","text":"HIGH"},rect(130,-140)]),
        obj("high1",shown=False,scale=LAMP,comps=[{"type":"Image","color":"#FFD23F"},{"type":"Text","text":"HIGH"},rect(130,-140)]),
        obj("low",scale=LAMP,comps=[{"type":"Image","color":"#FFFFFF"},{"type":"Text","text":"LOW"},rect(130,-240)]),
        obj("low1",shown=False,scale=LAMP,comps=[{"type":"Image","color":"#FFD23F"},{"type":"Text","text":"LOW"},rect(130,-240)])]),
     obj("Instructions4x4",shown=False,comps=[{"type":"Text","text":"Deep mud ahead: pick the 4x4 low range"}]),
     obj("Instructions4x4End",shown=False,comps=[{"type":"Text","text":"Out of the mud: tap 4x4 low, then drive on"}]),
  ]),
  obj("winPanel",shown=False,children=[
     obj("winTitle",comps=[{"type":"Text","text":"Level complete"},rect(0,-180)]),
     obj("nextButton",comps=[button("GamePlay.Next"),rect(0,-274)]),
     obj("restart",comps=[button("GamePlay.Restart"),rect(0,-356)]),
     obj("home",comps=[button("GamePlay.Home"),rect(0,-438)]),
  ]),
  obj("pausepanel",shown=False,children=[
     obj("ResumeButton",comps=[{"type":"Button","onTap":[{"target":"GameController","handler":"GamePlay.Resume"}],
                                "hideOnTap":["Canvas/pausepanel"]},rect(0,-120)]),
     obj("RestartButton",comps=[button("GamePlay.Restart"),rect(0,-220)]),
     obj("HomeButton",comps=[button("GamePlay.Home"),rect(0,-320)])]),
  obj("Adspanel",shown=False,comps=[{"type":"Text","text":"Advertisement"}]),
  obj("fadder",shown=False,comps=[{"type":"Image","color":[0,0,0,1]}]),
])

sfx=obj("SoundEffects",comps=[{"type":"SoundEffects","source":"SoundEffects/source",
     "watersource":"SoundEffects/watersource","mudsource":"SoundEffects/mudsource",
     "engineStart":"engine_start","checkpoint":"checkpoint","levelcomplete":"level_complete","dearvoic":"deer_call",
     "fountain":"fountain","doorOpen":"door_open","doorClose":"door_close"}],
     children=[obj("source",comps=[{"type":"AudioSource"}]),obj("watersource",shown=False,comps=[loop("water_loop")]),obj("mudsource",shown=False,comps=[loop("mud_loop")])])

weather=[obj("bgMusic",comps=[loop("level_music")]),
         obj("Cameras",children=[obj("cam1",shown=False,pos=[8,4,-6],comps=[{"type":"Camera","depth":5}]),
                                 obj("cam2",shown=False,pos=[8,4,-6],comps=[{"type":"Camera","depth":5}]),
                                 obj("lastcam",shown=False,pos=[-8,5,-6],comps=[{"type":"Camera","depth":5}])]),
         obj("LevelUpEffect1",shown=False,comps=[{"type":"ParticleSystem","rate":200,"lifetime":2,"maxParticles":256}]),
         obj("LevelUpEffect2",shown=False,comps=[{"type":"ParticleSystem","rate":200,"lifetime":2,"maxParticles":256}]),
         obj("dropasseng",comps=[{"type":"Renderer","mesh":"passengers","color":"#D9A066"}]),obj("rain",shown=False,comps=[{"type":"ParticleSystem","rate":400,"lifetime":1.2,"maxParticles":512}]),
         obj("rainSound",shown=False,comps=[loop("rain_loop")]),
         obj("windSounds",shown=False,comps=[loop("wind_loop")]),
         obj("menuSound",shown=False,comps=[loop("pause_menu_loop")])]

gp={"type":"GamePlay","isTesting":False,"levelNumber":0,
    "Levels":[f"Levels/Level{n}" for n in range(1,11)],
    "PlayerPosition":[f"Levels/Level{n}/StartPoint{n}" for n in range(1,11)],
    "levelsInfo":objectives,"changeTxt":"Canvas/changeTxt","Player":"Player","sitMen":"Player/sitMen",
    "Mangoboxes":"Levels/Level2/Mangoboxes","dustSkyboxMaterial":"dust","RainSkyboxMaterial":"rain","rain":"rain",
    "nextButton":"Canvas/winPanel/nextButton","restart":"Canvas/winPanel/restart","home":"Canvas/winPanel/home",
    "allMusics":["bgMusic"]+[f"Levels/Level{n}/Music{n}" for n in range(1,11)],
    "pausepanel":"Canvas/pausepanel","Adspanel":"Canvas/Adspanel","menuSound":"menuSound","rainSound":"rainSound","windSounds":"windSounds",
    "winPanel":"Canvas/winPanel","fadder":"Canvas/fadder","DriveCam":"DriveCam","DriveControls":"Canvas/DriveControls",
    "mudpanel":"Canvas/DriveControls/mudpanel","handlow":"Canvas/DriveControls/handlow",
    "Instructions4x4":"Canvas/DriveControls/Instructions4x4","Instructions4x4End":"Canvas/DriveControls/Instructions4x4End",
    "cam1":"Cameras/cam1","cam2":"Cameras/cam2","lastcam":"Cameras/lastcam","LevelUpEffect1":"LevelUpEffect1","LevelUpEffect2":"LevelUpEffect2",
    "animatedMen1":"Levels/Level1/animatedMen1","Targetpos2":"Levels/Level1/Targetpos2",
    "man3":"Levels/Level1/animatedMen1/man3","man4":"Levels/Level1/animatedMen1/man4",
    "dropPos":"Levels/Level6/dropPos","target7_end":"Levels/Level7/target7_end","targetpos8":"Levels/Level8/targetpos8",
    "targetPos9":"Levels/Level9/targetPos9","targetPos10":"Levels/Level10/targetPos10",
    "dumper_last_1":"Levels/Level6/dropScene6/dumper_last_1","dumper_last_2":"Levels/Level6/dropScene6/dumper_last_2",
    "last_3":"Levels/Level6/dropScene6/last_3","last_4":"Levels/Level6/dropScene6/last_4","last_5":"Levels/Level6/dropScene6/last_5",
    "last7_1":"Levels/Level7/dropScene7/last7_1","last7_2":"Levels/Level7/dropScene7/last7_2",
    "last7_3":"Levels/Level7/dropScene7/last7_3","last7_4":"Levels/Level7/dropScene7/last7_4",
    "doctor_last_1":"Levels/Level8/doctor_last_1","doctor_last_2":"Levels/Level8/doctor_last_2","doctor_last_3":"Levels/Level8/doctor_last_3",
    "mechanic":"Levels/Level10/mechanic","leftdoor":"Player/leftdoor","rightDoor":"Player/rightDoor","FRdoor":"Player/FRdoor",
    "alcohals2":"Levels/Level9/alcohals2","cutscene9_2":"Levels/Level9/cutscene9_2","dropasseng":"dropasseng"}
for n in range(1,11):
    gp[ROOTS[n]]=f"Levels/Level{n}/{ROOTS[n]}"
    gp[f"Skip{n}"]=[f"Levels/Level{n}/afterOpening{n}"]
gp.update({"girl":"Levels/Level1/girl","jeepbox":"Player/jeepbox"})
for story in STORIES: gp.update(story.controller_fields())
scene={"objects":[
  obj("GameController",comps=[gp]),
  sfx,
  player,
  obj("DriveCam",pos=[0,3,-8],comps=[{"type":"VehicleCamera","target":"Player","distance":8,"height":3},{"type":"Camera","depth":0}]),
  obj("Directional Light",rot=[50,-30,0]),
  hud]+weather+[
  obj("Levels",children=levels)]}
with open(f"{OUT}/SampleScene.json","w") as f: json.dump(scene,f,indent=1); f.write("\n")
os.makedirs(os.path.join(ROOT,'content','render'),exist_ok=True)
with open(os.path.join(ROOT,'content','render','skies.json'),'w') as f: f.write('{"materials": ["dust", "rain"]}\n')
print("ok")
