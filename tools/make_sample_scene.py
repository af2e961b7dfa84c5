"""Writes the gameplay scene's files: content/scenes/SampleScene.json and one file a level
group in content/scenes/levels/, plus content/render/skies.json.

The scene files are generated from this script: change the layout here (tracks, zones,
cutscenes, HUD) and run `python3 tools/make_sample_scene.py`; hand edits to the JSON are
lost on the next run. The engine reads only the JSON.
"""
import math, os, random
from scene_parts import *
from tracks import TRACKS, on_route
import story_levels_2_5, story_levels_6_8, story_levels_8_10
ROOT=os.path.join(os.path.dirname(os.path.abspath(__file__)), '..')
OUT=os.path.join(ROOT,'content','scenes')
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
 "Bring the crates over the stony pass to the camp",
 "Fetch the mechanic for the broken-down jeep",
]

def track_objects(n):
    points, zones = TRACKS[n]
    route=obj("Route", comps=[{"type":"Route"}], children=[obj(f"wp{k+1}", pos=[float(x),0.0,float(z)]) for k,(x,z) in enumerate(points)])
    out=[route]
    counts={}
    for tag,f,length,width in zones:
        (x,z),yaw=on_route(n,f)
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

# The closing scenes that put the jeep down take it to a drop-off on the track past the
# finish, facing along it, in a "storyGround" zone (story_ground).
DROP_BEFORE_END = 8.0
DROP_LENGTH = 12.0
def drop_place(n):
    """Level n's drop-off point (group frame, on the track) and the route's heading there."""
    (x,z),yaw=on_route(n, 1.0, -DROP_BEFORE_END)
    return (x,z), yaw

def beside_drop(n, right, ahead):
    """A point right and ahead (metres) of the jeep standing at level n's drop-off."""
    (x,z),yaw=drop_place(n)
    r=math.radians(yaw)
    return [round(x+right*math.cos(r)+ahead*math.sin(r),3), 0.0, round(z-right*math.sin(r)+ahead*math.cos(r),3)]

# The sixth and seventh levels' drop-off scenes are given in a frame whose point
# (-369.12, -7.72, -244) is beside the jeep's left door. The frame hangs from the drop-off's
# ring, which stands on the track, so the passengers stand on the track with it.
DROP_FRAME_POINT = (-369.12, -7.72, -244.0)
def drop_scene(n, name, walkers):
    """walkers: (name, params, start (right, ahead), path [(right, ahead)...]) around the jeep."""
    anchor=beside_drop(n, 0.0, 0.0)
    fixed=beside_drop(n, -1.6, 0.0)
    def local(p):
        return [round(p[0]-fixed[0]+DROP_FRAME_POINT[0],3), DROP_FRAME_POINT[1], round(p[2]-fixed[2]+DROP_FRAME_POINT[2],3)]
    people=[]
    for who,params,start,path in walkers:
        people += walker(who, local(beside_drop(n,*start)), [tuple(local(beside_drop(n,*p))) for p in path], params)
    frame_at=[round(fixed[0]-anchor[0]-DROP_FRAME_POINT[0],3), -DROP_FRAME_POINT[1], round(fixed[2]-anchor[2]-DROP_FRAME_POINT[2],3)]
    return obj(f"dropRing{n}", pos=anchor, comps=[{"type":"Renderer","mesh":"marker","color":"#E8D5B7"}],
               children=[obj(name, pos=frame_at, children=people)])

def closing_objects(n):
    """What each level's closing scene needs beyond the shared cameras."""
    out=[]
    if n not in (1,6,7,8,9,10): return out
    (x,z),yaw=drop_place(n)
    drop=[round(x,3), 0.0, round(z,3)]
    turn=[0.0, round(yaw,3), 0.0]
    out.append(story_ground("dropOff", drop, yaw, DROP_LENGTH))
    at=lambda right, ahead: beside_drop(n, right, ahead)
    if n==1:
        out.append(obj("Targetpos2", pos=drop, rot=turn))
        out.append(obj("animatedMen1", shown=False, pos=at(2.0,0.0), rot=turn, children=[
            obj("man3", pos=[0,0,0.5], comps=[anim(["man1"]), {"type":"Renderer","mesh":"person","color":"#8D5524"}]),
            obj("man4", pos=[0,0,-0.5], comps=[anim(["man2"]), {"type":"Renderer","mesh":"person","color":"#E0AC69"}])]))
    if n==6:
        out.append(obj("dropPos", pos=drop, rot=turn))
        out.append(drop_scene(6, "dropScene6", [
            ("last_5", ("walk",), (-1.6,-3.0), [(-2.4,10.0)])]))
    if n==7:
        out.append(obj("target7_end", pos=drop, rot=turn))
        out.append(drop_scene(7, "dropScene7", [
            ("last7_1", ("walk",), (-1.4,0.6), [(-2.6,5.0),(-3.0,10.0)]),
            ("last7_2", ("walk",), (-1.4,-0.2), [(-3.2,6.0)]),
            ("last7_3", ("walk",), (-1.6,-3.0), [(-2.4,9.0)]),
            ("last7_4", ("walk",), (1.4,0.4), [(2.8,6.0)])]))
    if n==8:
        out.append(obj("targetpos8", pos=drop, rot=turn))
    if n==9:
        # The crates ride over the pass and are unloaded beside the jeep at the camp.
        out.append(obj("targetPos9", pos=drop, rot=turn))
        out.append(obj("alcohals2", pos=at(-3.5,-2.0), rot=turn, comps=[{"type":"Renderer","mesh":"crates","color":"#9C6B30"}]))
        cam=[6.0,5.0,-9.0]
        out.append(obj("cutscene9_2", shown=False, pos=drop, rot=turn, comps=[{"type":"DirectedScene","duration":10,"tracks":[]}],
            children=[obj("cam9_2", pos=cam, rot=look_at(cam,[0,0.9,0]), comps=[{"type":"Camera","depth":10}]),
                      obj("unloadedCrates", pos=[-3.0,0.0,1.0], comps=[{"type":"Renderer","mesh":"crates","color":"#9C6B30"}])]))
    if n==10:
        out.append(obj("targetPos10", pos=drop, rot=turn))
    # The riders' ways from the jeep at the drop-off, on the ground.
    for _holder,level,name,_seat,_params,_colour,path in RIDERS:
        if level==n:
            out.append(obj(f"{name}_path", children=[obj(f"p{k+1}", pos=at(*p)) for k,p in enumerate(path)]))
    return out

# The people who ride in the jeep to a closing's drop-off and get out there: each sits in a
# seat group of the jeep (shown once they are aboard) and walks off along a way on the
# ground from the drop-off. (seat group, level, name, place in the group, animation
# parameters, colour, way as (right, ahead) of the jeep at the drop-off)
RIDERS = [
    ("backSit_6_jeep", 6, "last_3", [-0.45,0.0,0.0], ("walk",), "#C68642", [(-1.6,0.6),(-2.8,7.0)]),
    ("backSit_6_jeep", 6, "last_4", [0.45,0.0,0.0], ("walk",), "#C68642", [(-1.6,-0.2),(-3.4,8.5)]),
    ("dumpersit_6_jeep", 6, "dumper_last_1", [-0.45,0.0,0.0], ("walk","jump"), "#C68642", [(-1.5,-1.6),(-3.0,3.0)]),
    ("dumpersit_6_jeep", 6, "dumper_last_2", [0.45,0.0,0.0], ("walk","jump"), "#C68642", [(-1.5,-2.4),(-3.2,5.0)]),
    ("Jeep_doctor", 8, "doctor_last_1", [-0.45,0.0,0.0], ("doctor",), "#F0F0F0", [(1.5,-1.2),(3.0,5.5)]),
    ("Jeep_doctor", 8, "doctor_last_2", [0.45,0.0,0.0], ("doctor",), "#F0F0F0", [(1.5,-0.6),(3.0,7.0)]),
    ("Jeep_doctor", 8, "doctor_last_3", [0.45,0.0,1.1], ("doctor",), "#F0F0F0", [(1.5,0.3),(3.0,8.5)]),
    ("mechanicHolder", 10, "mechanic", [0.0,0.0,0.0], ("walk",), "#1565C0", [(1.5,-0.5),(3.2,7.0)]),
]

def seat_riders(player):
    """The riders into their seat groups: each group is then only a place in the jeep."""
    groups={c["name"]:c for c in player["children"]}
    for holder,level,name,seat,params,colour,path in RIDERS:
        g=groups[holder]
        g["components"]=[c for c in g.get("components",[]) if c["type"]!="Renderer"]
        if not g["components"]: del g["components"]
        g.setdefault("children",[]).append(obj(name, pos=seat, comps=[anim(list(params), enabled=False),
            {"type":"PathFollower","enabled":False,"speed":1.4,"waypoints":[f"Levels/Level{level}/{name}_path/p{k+1}" for k in range(len(path))]},
            {"type":"Renderer","mesh":"person","color":colour}]))

def rider_path(name):
    for holder,_level,who,*_ in RIDERS:
        if who==name: return f"Player/{holder}/{name}"
    raise KeyError(name)

ROOTS = {1:"Cutscen1st",2:"Cutscen2st",3:"Cutscen3rd",4:"Cutscen4th",5:"Cutscen5th",6:"Cutscen6th",7:"Cutscen7th",8:"Cutscen8th",9:"Cutscen9th",10:"Cutscen10th"}
# The second level's opening holds the whole box loading: its script sits on the root.
OPENING_SECONDS = {1:25.0,2:24.0,3:7.0,4:9.0,5:8.0,6:10.0,7:7.5,8:9.0,9:6.0,10:8.0}
# The first level's arrival: the arriving jeep waits out of the way, drives in over 4 s
# from 13 s (eased out) and stops beside the passengers, who set off from 18 s and 22 s.
JEEP1_WAIT = (-2.19, -40.0)
JEEP1_STOP = (-2.19, 17.22662)
JEEP1_BODY = 0.9   # its body's middle above the ground
PASSENGERS1 = {"Girl1": ((-0.9,16.4), [(3.0,22.0),(6.0,28.0)], 18.0),
               "man2": ((-0.9,17.6), [(2.0,23.0),(3.0,29.0)], 18.0),
               "girl": ((-0.9,18.6), [(0.5,24.0),(1.5,32.0),(-4.0,38.0)], 22.0)}
WALK = 1.4  # m/s, a walker's pace

def arriving_jeep1(t):
    if t <= 13.0: return JEEP1_WAIT
    f=ease_out(min((t-13.0)/4.0, 1.0))
    return tuple(a+(b-a)*f for a,b in zip(JEEP1_WAIT, JEEP1_STOP))

def level1_subject(t):
    if t < 18.0:
        x,z=arriving_jeep1(t)
        return [x,1.0,z]
    start,path,since=PASSENGERS1["Girl1"]
    x,z=walked(start, path, WALK, t-since)
    return [x,1.0,z]

def opening_shot(n, cam):
    """The opening's camera: where it stands and what it looks at over the shot."""
    for story in STORIES:
        keys=getattr(story,"opening_shot",lambda n: None)(n)
        if keys: return shot(cam, keys)
    if n==1:
        keys=[]
        for k in range(0, 51):
            t=k*0.5
            x,y,z=level1_subject(t)
            keys.append((t, [x+9.0, 5.0, z-7.0], [x,y,z]))
        return shot(cam, keys)
    if n==9:
        # The stony pass ahead of the jeep on its start.
        return shot(cam, [(0.0,[8.0,6.0,-10.0],[0.0,1.0,2.0]), (OPENING_SECONDS[9],[-6.0,7.0,-9.0],[0.0,1.0,4.0])])
    return shot(cam, [(0.0,[12.0,6.0,-14.0],[0.0,1.0,0.0]), (OPENING_SECONDS[n],[-10.0,4.0,12.0],[0.0,1.0,0.0])])

def opening_objects(n):
    """The level's opening cutscene (its own camera and skip button) and what its end shows."""
    root=ROOTS[n]
    dur=OPENING_SECONDS[n]
    cam=f"./openingCam{n}"
    track=opening_shot(n, cam)
    kids=[obj(f"openingCam{n}", pos=track[1][1], rot=track[1][2], comps=[{"type":"Camera","depth":10}]),
          skip_button(f"SkipButton{n}", "GamePlay.SkipButton")]
    comps=[dict(directed(dur, cam, "GamePlay.SkipButton"), tracks=[track])]
    if n==1:
        # Its scene script runs on past the opening's end: the end only hands the camera back.
        comps=[dict(directed(dur, cam), tracks=[track], hideAtEnd=[cam, f"./SkipButton{n}"],
                    showAtEnd=[f"Levels/Level{n}/afterOpening{n}"])]
    for story in STORIES:
        more_comps, more_kids = story.opening(n, root)
        comps += more_comps
        kids += more_kids
    out=[]
    if n==1:
        # The arriving jeep's body is its origin; its wheels hang below it. Its frame is
        # set so that the drive's fixed end point stands it on the ground at the start.
        tyres=[obj(f"jeep1Tyre{k+1}", pos=[(-0.8 if k%2==0 else 0.8),round(0.4-JEEP1_BODY,3),(1.3 if k<2 else -1.3)],
                   comps=[{"type":"RotateTransform","Speed":[360,0,0]},{"type":"Renderer","mesh":"wheel","color":"#202020"}]) for k in range(4)]
        jeep1=obj("jeep1", pos=[JEEP1_WAIT[0],1.502,JEEP1_WAIT[1]], comps=[{"type":"Renderer","mesh":"jeep","color":"#8A2D2D"}], children=tyres)
        men=[]
        for name in ("Girl1","man2"):
            (x,z),path,_=PASSENGERS1[name]
            men += walker(name,[x,0,z],[(px,0,pz) for px,pz in path],(name.lower() if name=="man2" else "man1",))
        kids += [obj("arrival1", pos=[0.0,round(JEEP1_BODY-1.502,3),0.0], children=[jeep1]),
                 obj("animatedMen", children=men),
                 obj("Targetpos1", pos=[JEEP1_STOP[0],0.0,round(JEEP1_STOP[1],3)])]
        comps.append({"type":"Level1Cutscene","Player":"Player","animatedMen":f"Levels/Level1/{root}/animatedMen",
            "Targetpos1":f"Levels/Level1/{root}/Targetpos1","jeep1":f"Levels/Level1/{root}/arrival1/jeep1",
            "Girl1":f"Levels/Level1/{root}/animatedMen/Girl1","man2":f"Levels/Level1/{root}/animatedMen/man2",
            "girl":"Levels/Level1/girl","jeep1Tyres":[f"Levels/Level1/{root}/arrival1/jeep1/jeep1Tyre{k+1}" for k in range(4)]})
        (x,z),path,_=PASSENGERS1["girl"]
        out += walker("girl",[x,0,z],[(px,0,pz) for px,pz in path])
    out.append(obj(root, comps=comps, children=kids))
    out.append(obj(f"afterOpening{n}", shown=False, pos=[6,0,8], comps=[{"type":"Renderer","mesh":"signpost","color":"#E8D5B7"}]))
    return out

# Each level's ground: its theme lives in the relief (metres), the roughness and the
# water level (metres above the group's origin, where the track fords the river).
GROUND = {1:(5,0.3,-1.5), 2:(7,0.4,-1.0), 3:(10,0.55,-1.2), 4:(6,0.35,-1.0), 5:(8,0.45,-1.0),
          6:(4,0.3,-0.8), 7:(3,0.2,-1.0), 8:(10,0.55,-1.2), 9:(22,0.9,-1.5), 10:(12,0.6,-1.0)}
def terrain(n):
    points=TRACKS[n][0]
    xs=[p[0] for p in points]; zs=[p[1] for p in points]
    span=max(max(xs)-min(xs), max(zs)-min(zs))
    extent=float(64*math.ceil((span+120)/64))
    relief,rough,water=GROUND[n]
    return {"type":"Terrain","seed":1000+n,"extent":extent,"cellSize":2.0,"relief":float(relief),"roughness":rough,
            "trackWidth":8.0,"route":f"Levels/Level{n}/Route","waterLevel":water}

# What stands beside each level's track, by its theme: (kind, share) of the obstacles.
SCENERY = {1:[("tree",0.6),("rock",0.4)], 2:[("tree",0.5),("hut",0.2),("fence",0.3)], 3:[("tree",0.9),("rock",0.1)],
           4:[("tree",0.7),("fence",0.3)], 5:[("hut",0.3),("fence",0.3),("tree",0.4)], 6:[("hut",0.3),("tree",0.5),("fence",0.2)],
           7:[("fence",0.5),("hut",0.2),("rock",0.3)], 8:[("tree",0.9),("rock",0.1)], 9:[("rock",0.8),("tree",0.2)],
           10:[("hut",0.3),("rock",0.3),("tree",0.4)]}
# Each kind: its collider (width, height, depth in metres), its model and colour, and how
# far its centre keeps from anything else (metres). A fence's section stands solid until a
# vehicle hits it hard enough (FENCE_BREAK_IMPULSE, newton seconds: the jeep at about
# 6 km/h head on, or a glancing blow at speed), then breaks off and falls; trees, rocks and
# huts stay where they are.
OBSTACLES = {"tree":((0.8,9.0,0.8),"tree","#4F7942",2.0), "rock":((2.2,1.4,1.8),"rock","#8C8C8C",2.0),
             "fence":((6.0,1.2,0.3),"fence","#8B6B4A",4.0), "hut":((5.0,3.5,4.0),"hut","#A0522D",4.5)}
OBSTACLE_COUNT = 60
FENCE_MASS = 120.0
FENCE_BREAK_IMPULSE = 2500.0
CLEAR_OF_TRACK = 12.0   # metres from the route's middle: past the track, its bank and a margin
CLEAR_OF_STORY = 8.0    # metres from every object of the level's story and from their routes

def _segment_distance(p, a, b):
    ax,az=a; bx,bz=b; px,pz=p
    dx,dz=bx-ax,bz-az
    l2=dx*dx+dz*dz
    t=0.0 if l2==0 else max(0.0,min(1.0,((px-ax)*dx+(pz-az)*dz)/l2))
    return math.hypot(ax+dx*t-px, az+dz*t-pz)

def _polyline_distance(p, points):
    if len(points)==1: return math.dist(p, points[0])
    return min(_segment_distance(p, points[i], points[i+1]) for i in range(len(points)-1))

def _story_places(objects, at=(0.0,0.0)):
    """Every object's place in the group's frame (x, z) and every list of waypoints as a polyline."""
    points, lines = [], []
    for o in objects:
        if "include" in o: continue
        p=o.get("transform",{}).get("position",[0,0,0])
        here=(at[0]+p[0], at[1]+p[2])
        points.append(here)
        kids=o.get("children",[])
        if o["name"].endswith("_route") or o["name"]=="Route" or o["name"].endswith("_path"):
            lines.append([(here[0]+k["transform"]["position"][0], here[1]+k["transform"]["position"][2]) for k in kids])
        more_points, more_lines = _story_places(kids, here)
        points += more_points; lines += more_lines
    return points, lines

def obstacles(n, kids):
    """Trees, rocks, fences and huts beside level n's track, from the level's seed: never on
    the track, in a zone or near the story's people, vehicles, markers and routes."""
    rng=random.Random(terrain(n)["seed"])
    route=TRACKS[n][0]
    places, lines = _story_places(kids)
    zones=[]
    for tag,f,length,width in TRACKS[n][1]:
        (x,z),_=on_route(n,f)
        zones.append(((x,z), max(length,width)/2))
    kinds=[k for k,_ in SCENERY[n]]; weights=[w for _,w in SCENERY[n]]
    out=[]
    for _attempt in range(4000):
        if len(out)==OBSTACLE_COUNT: break
        kind=rng.choices(kinds, weights)[0]
        size,mesh,colour,room=OBSTACLES[kind]
        (x,z),yaw=on_route(n, rng.random())
        side=rng.choice((-1,1))*rng.uniform(CLEAR_OF_TRACK+room, CLEAR_OF_TRACK+40.0)
        r=math.radians(yaw)
        p=(round(x+side*math.cos(r),2), round(z-side*math.sin(r),2))
        if _polyline_distance(p, route) < CLEAR_OF_TRACK+room: continue
        if any(math.dist(p,c) < radius+room+2.0 for c,radius in zones): continue
        if any(math.dist(p,q) < CLEAR_OF_STORY+room for q in places): continue
        if any(line and _polyline_distance(p,line) < CLEAR_OF_STORY+room for line in lines): continue
        if any(math.dist(p,(o[1][0],o[1][2])) < o[2]+room for o in out): continue
        turn=round(yaw+rng.uniform(-30,30),1) if kind=="fence" else round(rng.uniform(0,360),1)
        out.append((kind,[p[0],0.0,p[1]],room,turn))
    objs=[]
    for k,(kind,pos,_room,turn) in enumerate(out):
        size,mesh,colour,_=OBSTACLES[kind]
        comps=[{"type":"Collider","size":list(size),"center":[0.0,size[1]/2,0.0]},
               {"type":"Renderer","mesh":mesh,"color":colour}]
        if kind=="fence":
            comps.insert(0,{"type":"PhysicsBody","mass":FENCE_MASS,"kinematic":True,"breakImpulse":FENCE_BREAK_IMPULSE})
        objs.append(obj(f"{kind}{k+1}", pos=pos, rot=[0.0,turn,0.0], comps=comps))
    return obj("Obstacles", children=objs)

def level_group(n):
    """Level n's group: start marker, music, track, closing and opening scenes, story."""
    kids=[obj(f"StartPoint{n}", shown=False, pos=[0,0,0], comps=[{"type":"Renderer","mesh":"marker","color":"#FFD23F"}]),
          obj(f"Music{n}", comps=[loop("wind_loop" if n in (3,9) else "rain_loop" if n==4 else "level_music")])] + track_objects(n)
    kids += closing_objects(n)
    kids += opening_objects(n)
    for story in STORIES: kids += story.objects(n)
    # The weather sounds play while their level's group is shown.
    if n==3: kids.append(obj("windSounds",comps=[loop("wind_loop")]))
    if n==4: kids.append(obj("rainSound",comps=[loop("rain_loop")]))
    if n==4:
        kids.append(obj("attachTrigger", shown=False, pos=[0,0,0], comps=[{"type":"Renderer","mesh":"tow_hint","color":"#FFD23F"}]))
    if n==2:
        kids.append(obj("Mangoboxes", shown=False, pos=[3,0,6], comps=[{"type":"Renderer","mesh":"boxes","color":"#C8A050"}]))
    kids.append(obstacles(n, kids))
    pos=[float((n-1)*1000),0,0]
    for story in STORIES:
        moved=getattr(story,"group_position",lambda n: None)(n)
        if moved is not None: pos=moved
    return obj(f"Level{n}", shown=False, pos=pos, comps=[terrain(n)], children=kids)

def wheels():
    """The jeep's four wheels: steering at the front, skid trails, mud colouring."""
    wheels=[]
    for nm,(wx,wz),steer in [("WheelFL",(-0.8,1.3),True),("WheelFR",(0.8,1.3),True),("WheelRL",(-0.8,-1.3),False),("WheelRR",(0.8,-1.3),False)]:
        wheels.append(obj(nm,pos=[wx,0.4,wz],comps=[{"type":"VehicleWheel","radius":0.4,"steers":steer},{"type":"Renderer","mesh":"wheel","color":"#202020"},
            {"type":"ColorChanger","startAlbedoColor":"#202020","endAlbedoColor":"#4A3424","startEmissionColor":[0,0,0,1],"endEmissionColor":[0,0,0,1],"duration":3},
            {"type":"TrailRenderer","emitting":False}]))
    return wheels

def mud_fader(colour): return {"type":"ColorChanger","startAlbedoColor":colour,"endAlbedoColor":"#5A3E2B","startEmissionColor":[0,0,0,1],"endEmissionColor":[0.08,0.05,0.02,1],"duration":3}
def emitters(prefix, count, size, rate):
    return [obj(f"{prefix}{k+1}",pos=[(-0.8 if k%2==0 else 0.8),0.2,(1.3 if k<2 else -1.3)],comps=[{"type":"ParticleSystem","startSize":size,"rate":rate,"lifetime":0.8,"maxParticles":128}]) for k in range(count)]

def closing_cameras():
    """The closing shots: they ride with the jeep, high behind it and a little to one side,
    well clear of the track's banks, looking at it wherever the level ends (the towing
    level's from its left side, with the towed jeep behind it in the picture)."""
    def aimed(name, pos):
        return obj(name,shown=False,pos=pos,rot=look_at(pos,[0,0.9,0]),comps=[{"type":"Camera","depth":5}])
    return obj("Cameras",children=[aimed("cam1",[5,6.5,-11]),aimed("cam2",[5,6.5,-11]),aimed("lastcam",[-10,5.5,-6])])

def player_jeep():
    """The player's jeep with its Player script, its parts and its effects."""
    player_comps=[
        # It feels its hits: each one hard enough is journaled as a contact.
        {"type":"PhysicsBody","mass":1500,"drag":0.3,"interpolation":1,"feelsHits":True},
        {"type":"Collider","size":[1.8,1.2,4.0],"center":[0,1.0,0]},
        {"type":"VehicleController","topSpeed":60},
        # Put back on the track after lying on its side or roof this long, seconds.
        {"type":"VehicleRecovery","recoveryTime":3}]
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
          +wheels()+[obj("leftdoor",pos=[-0.9,0.9,0.4],comps=[anim(["door"]),{"type":"Renderer","mesh":"door","color":"#3C6E47"}]),
                   obj("rightDoor",pos=[0.9,0.9,0.4],comps=[anim(["door"]),{"type":"Renderer","mesh":"door","color":"#3C6E47"}]),
                   obj("FRdoor",pos=[0.9,0.9,1.2],comps=[anim(["door"]),{"type":"Renderer","mesh":"door","color":"#3C6E47"}]),
                   obj("jeepbox",shown=False,pos=[0,1.2,-1.4],comps=[{"type":"Renderer","mesh":"boxes","color":"#C8A050"}]),
                   obj("dumpersit_6_jeep",shown=False,pos=[0,0.8,-1.6],comps=[{"type":"Renderer","mesh":"passengers","color":"#D9A066"}]),
                   obj("sitMen",shown=False,pos=[0,0.8,-0.9],comps=[{"type":"Renderer","mesh":"passengers","color":"#D9A066"}]),
          obj("watereffect",shown=False,children=emitters("waterEffect",4,1.3,60)),
          obj("mudeffect",shown=False,children=emitters("mudEffect",4,1.0,50)),
          obj("stoneEffect",shown=False,pos=[0,0.1,-1.8],comps=[{"type":"ParticleSystem","startSize":0.4,"rate":30,"lifetime":0.6,"maxParticles":64}])])
    player["children"].append(closing_cameras())
    # Story content that rides on the player's jeep.
    for story in STORIES:
        if hasattr(story, "player_objects"): player["children"] += story.player_objects()
    seat_riders(player)

    return player

LAMP=[1.3,0.6,1]
def hud():
    """The driving screen: texts, drive controls, the 4x4 panel, win and pause panels."""
    hud=obj("Canvas",children=[
      obj("changeTxt",comps=[{"type":"Text","text":""},rect(0,480)]),
      obj("countText",comps=[{"type":"Text","text":"0"},rect(-420,380)]),
      obj("DriveControls",comps=[{"type":"MobileControlLayout","vehicle":"Player"}],children=[
         obj("EngineButton",comps=[button("GamePlay.EngineSatrtButton"),rect(420,-380)]),
         obj("PauseButton",comps=[button("GamePlay.Pause"),rect(-480,460)]),
         obj("LayoutSwitch",comps=[button("GamePlay.DriveCTRL"),rect(480,460)]),
         # The lesson's range buttons: right of the jeep, above the pedals and the speedometer.
         obj("mudpanel",shown=False,children=[
            obj("Button4x4High",comps=[button("GamePlay.Button4x4High"),rect(360,140)]),
            obj("Button4x4Low",comps=[button("GamePlay.Button4x4Low"),rect(360,0)]),
         ]),
         obj("handlow",shown=False,comps=[rect(260,0)]),
         # The range the jeep is in: two small lamps at the screen's left edge (a place past
         # the reference screen stays at the edge), lit (yellow) for the range in use.
         obj("butt4x4",children=[
            obj("high",scale=LAMP,comps=[{"type":"AnimationController","enabled":False},{"type":"Image","color":"#FFFFFF"},{"type":"Text","text":"HIGH"},rect(-1000,120)]),
            obj("high1",shown=False,scale=LAMP,comps=[{"type":"Image","color":"#FFD23F"},{"type":"Text","text":"HIGH"},rect(-1000,120)]),
            obj("low",scale=LAMP,comps=[{"type":"Image","color":"#FFFFFF"},{"type":"Text","text":"LOW"},rect(-1000,20)]),
            obj("low1",shown=False,scale=LAMP,comps=[{"type":"Image","color":"#FFD23F"},{"type":"Text","text":"LOW"},rect(-1000,20)])]),
         obj("Instructions4x4",shown=False,comps=[{"type":"Text","text":"Deep mud ahead: pick the 4x4 low range"}]),
         obj("Instructions4x4End",shown=False,comps=[{"type":"Text","text":"Out of the mud: tap 4x4 low, then drive on"}]),
      ]),
      # One column in the middle of the screen: the panel's own place lifts the whole card.
      # The fifth and tenth levels have no Next; their start moves Restart down to -440
      # and Home to -606, around Save replay.
      obj("winPanel",shown=False,comps=[rect(0,330)],children=[
         obj("winTitle",comps=[{"type":"Text","text":"Level complete"},rect(0,-160)]),
         # The run's time against the best, written at the finish (LevelRecord).
         obj("winText",comps=[{"type":"Text","text":""},rect(0,-212)]),
         obj("nextButton",comps=[button("GamePlay.Next"),rect(0,-274)]),
         obj("restart",comps=[button("GamePlay.Restart"),rect(0,-356)]),
         obj("home",comps=[button("GamePlay.Home"),rect(0,-438)]),
         # The page keeps the run as a replay file; the game itself does nothing on it.
         obj("saveReplay",comps=[button(),{"type":"Text","text":"Save replay"},rect(0,-520)]),
      ]),
      obj("pausepanel",shown=False,children=[
         obj("ResumeButton",comps=[{"type":"Button","onTap":[{"target":"GameController","handler":"GamePlay.Resume"}],
                                    "hideOnTap":["Canvas/pausepanel"]},rect(0,-120)]),
         obj("RestartButton",comps=[button("GamePlay.Restart"),rect(0,-220)]),
         obj("HomeButton",comps=[button("GamePlay.Home"),rect(0,-320)])]),
      obj("Adspanel",shown=False,comps=[{"type":"Text","text":"Advertisement"}]),
      obj("fadder",shown=False,comps=[{"type":"Image","color":[0,0,0,1]}]),
    ])

    return hud

def sound_effects():
    sfx=obj("SoundEffects",comps=[{"type":"SoundEffects","source":"SoundEffects/source",
         "watersource":"SoundEffects/watersource","mudsource":"SoundEffects/mudsource",
         "engineStart":"engine_start","checkpoint":"checkpoint","levelcomplete":"level_complete","dearvoic":"deer_call",
         "fountain":"fountain","doorOpen":"door_open","doorClose":"door_close"}],
         children=[obj("source",comps=[{"type":"AudioSource"}]),obj("watersource",shown=False,comps=[loop("water_loop")]),obj("mudsource",shown=False,comps=[loop("mud_loop")])])

    return sfx

def weather():
    """Music, the level-up effects, rain, wind and the pause menu's loop."""
    weather=[obj("bgMusic",comps=[loop("level_music")]),
             obj("LevelUpEffect1",shown=False,comps=[{"type":"ParticleSystem","rate":200,"lifetime":2,"maxParticles":256}]),
             obj("LevelUpEffect2",shown=False,comps=[{"type":"ParticleSystem","rate":200,"lifetime":2,"maxParticles":256}]),
             obj("dropasseng"),obj("rain",shown=False,comps=[{"type":"ParticleSystem","rate":400,"lifetime":1.2,"maxParticles":512}]),
             obj("menuSound",shown=False,comps=[loop("pause_menu_loop")])]

    return weather

def controller():
    """The level controller and everything it names."""
    gp={"type":"GamePlay","isTesting":False,"levelNumber":0,
        "Levels":[f"Levels/Level{n}" for n in range(1,11)],
        "PlayerPosition":[f"Levels/Level{n}/StartPoint{n}" for n in range(1,11)],
        "levelsInfo":objectives,"changeTxt":"Canvas/changeTxt","Player":"Player","sitMen":"Player/sitMen",
        "Mangoboxes":"Levels/Level2/Mangoboxes","dustSkyboxMaterial":"dust","RainSkyboxMaterial":"rain","rain":"rain",
        "nextButton":"Canvas/winPanel/nextButton","restart":"Canvas/winPanel/restart","home":"Canvas/winPanel/home",
        "allMusics":["bgMusic"]+[f"Levels/Level{n}/Music{n}" for n in range(1,11)],
        "pausepanel":"Canvas/pausepanel","Adspanel":"Canvas/Adspanel","menuSound":"menuSound","rainSound":"Levels/Level4/rainSound","windSounds":"Levels/Level3/windSounds",
        "winPanel":"Canvas/winPanel","fadder":"Canvas/fadder","DriveCam":"DriveCam","DriveControls":"Canvas/DriveControls",
        "mudpanel":"Canvas/DriveControls/mudpanel","handlow":"Canvas/DriveControls/handlow",
        "Instructions4x4":"Canvas/DriveControls/Instructions4x4","Instructions4x4End":"Canvas/DriveControls/Instructions4x4End",
        "cam1":"Player/Cameras/cam1","cam2":"Player/Cameras/cam2","lastcam":"Player/Cameras/lastcam","LevelUpEffect1":"LevelUpEffect1","LevelUpEffect2":"LevelUpEffect2",
        "animatedMen1":"Levels/Level1/animatedMen1","Targetpos2":"Levels/Level1/Targetpos2",
        "man3":"Levels/Level1/animatedMen1/man3","man4":"Levels/Level1/animatedMen1/man4",
        "dropPos":"Levels/Level6/dropPos","target7_end":"Levels/Level7/target7_end","targetpos8":"Levels/Level8/targetpos8",
        "targetPos9":"Levels/Level9/targetPos9","targetPos10":"Levels/Level10/targetPos10",
        "dumper_last_1":rider_path("dumper_last_1"),"dumper_last_2":rider_path("dumper_last_2"),
        "last_3":rider_path("last_3"),"last_4":rider_path("last_4"),"last_5":"Levels/Level6/dropRing6/dropScene6/last_5",
        "last7_1":"Levels/Level7/dropRing7/dropScene7/last7_1","last7_2":"Levels/Level7/dropRing7/dropScene7/last7_2",
        "last7_3":"Levels/Level7/dropRing7/dropScene7/last7_3","last7_4":"Levels/Level7/dropRing7/dropScene7/last7_4",
        "doctor_last_1":rider_path("doctor_last_1"),"doctor_last_2":rider_path("doctor_last_2"),"doctor_last_3":rider_path("doctor_last_3"),
        "mechanic":rider_path("mechanic"),"leftdoor":"Player/leftdoor","rightDoor":"Player/rightDoor","FRdoor":"Player/FRdoor",
        "alcohals2":"Levels/Level9/alcohals2","cutscene9_2":"Levels/Level9/cutscene9_2","dropasseng":"dropasseng"}
    for n in range(1,11):
        gp[ROOTS[n]]=f"Levels/Level{n}/{ROOTS[n]}"
        gp[f"Skip{n}"]=[f"Levels/Level{n}/afterOpening{n}"]
    gp.update({"girl":"Levels/Level1/girl","jeepbox":"Player/jeepbox"})
    for story in STORIES: gp.update(story.controller_fields())
    return gp

def main():
    for n in range(1,11): write_json(f"{OUT}/levels/level{n}.json", level_group(n))
    scene={"objects":[
      obj("GameController",comps=[controller()]),
      obj("LevelRecord",comps=[{"type":"LevelRecord","winText":"Canvas/winPanel/winText",
          "openingSkips":[f"Levels/Level{n}/{ROOTS[n]}/SkipButton{n}" for n in range(1,11)]}]),
      sound_effects(),
      player_jeep(),
      obj("DriveCam",pos=[0,3,-8],comps=[{"type":"VehicleCamera","target":"Player","distance":8,"height":3},{"type":"Camera","depth":0}]),
      obj("Directional Light",rot=[50,-30,0]),
      hud()]+weather()+[
      obj("Levels",children=[{"include":f"levels/level{n}.json"} for n in range(1,11)])]}
    write_json(f"{OUT}/SampleScene.json", scene)
    os.makedirs(os.path.join(ROOT,'content','render'),exist_ok=True)
    with open(os.path.join(ROOT,'content','render','skies.json'),'w') as f: f.write('{"materials": ["dust", "rain"]}\n')
    print("ok")

if __name__=="__main__":
    main()
