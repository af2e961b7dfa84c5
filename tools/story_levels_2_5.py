"""Story content of the second to fifth levels: box loading, the woodcutter and his trees, the stuck jeep and towing, the driver.

Each hook is called by make_sample_scene.py for every level n (1 to 10)."""
from scene_parts import *
from tracks import on_route, route_position, zone_at

# --- Second level: the carrier brings a box from the stack to the jeep's load bed. ---
# The opening cutscene carries the script, so skipping it ends the loading (the skip puts the
# box on the jeep); the cutscene lasts until after the carrier has his next box in hand.
def level2_opening(root):
    base="Levels/Level2"
    return [{"type":"Level2","men3":f"{base}/men3","menbox":f"{base}/men3/menbox","jeepBox":"Player/jeepBox"}], []

# From beside the mango stack to behind the jeep standing on its start marker: his path
# lies beside him, so it stays put while he walks, and he is there before the box changes hands.
CARRIER2 = ((4.5,8.0), [(3.0,2.0),(1.6,-2.6)], 1.2, 7.3)
def level2_objects():
    (x,z),path,speed,_=CARRIER2
    return character("men3", [x,0,z], ["walk","Box"], [(px,0,pz) for px,pz in path], beside=True, speed=speed,
                     kids=[obj("menbox", pos=[0,1.1,0.4], comps=[{"type":"Renderer","mesh":"box","color":"#C8A050"}])])

# --- Third level: the woodcutter fells trees beside the track. ---
# Each tree stands kinematic with its height frozen, leaning away from the track; rotations
# about x and y stay frozen, so once let go it can only topple sideways, away from the road.
TREE_CONSTRAINTS = 4 | 16 | 32
# The trees stand ahead of the start, just past the track's edge (it is 8 m wide), where a
# jeep setting off at once meets them falling; the clearing's ground is held level.
TREES = [("tree1", -7.5, 70.0, 9.0), ("tree2", -8.5, 84.0, 12.5), ("tree3", -7.5, 98.0, 16.0)]
WOODMAN3 = (-6.0, 76.0)
def level3_objects():
    out=[story_ground("clearing", [0.0,0.0,84.0], 0.0, 40.0)]
    out+=character("woodman", [WOODMAN3[0],0,WOODMAN3[1]], ["walk","tree"], rot=[0,-90,0])
    for name,x,z,t in TREES:
        out.append(obj(name, pos=[x,0,z], rot=[0,0,8.0], comps=[
            {"type":"PhysicsBody","mass":400,"kinematic":True,"constraints":TREE_CONSTRAINTS,"angularDrag":0.5},
            {"type":"Collider","size":[0.5,9.0,0.5],"center":[0,4.5,0]},
            {"type":"cuttingtree","t":t,"man":"Levels/Level3/woodman"},
            {"type":"Renderer","mesh":"tree","color":"#4F7942"}]))
    return out

# --- Fourth level: the stuck jeep in the mud, towed out on a chain. ---
# The player's jeep is put in front of the stuck one; under the fade the stuck jeep standing
# in the mud (`checkpoint`) gives way to the towed one behind the player's jeep (`objects`).
TOW_LENGTH = 7.5   # metres from the player's jeep to the towed one
def level4_objects():
    f,length=zone_at(4, "JeepAttach")
    stuck_pos=route_position(4, f, length/2+2.0)
    yaw=round(on_route(4, f, length/2+2.0)[1],3)
    attach_pos=route_position(4, f, length/2+2.0+TOW_LENGTH)
    tyres=[obj(f"stuckJeepTyre{k+1}", pos=[(-0.8 if k%2==0 else 0.8),0.4,(1.3 if k<2 else -1.3)],
               comps=[{"type":"RotateTransform","Speed":[540,0,0]},{"type":"Renderer","mesh":"wheel","color":"#202020"}]) for k in range(4)]
    spray=obj("mudEffect", pos=[0,0.2,-1.8], comps=[{"type":"ParticleSystem","startSize":0.8,"rate":60,"lifetime":0.8,"maxParticles":128}])
    stuck=obj("checkpoint", pos=stuck_pos, rot=[0,yaw,0], comps=[{"type":"Level4","mudEffect":"Levels/Level4/checkpoint/mudEffect",
              "tyres":[f"Levels/Level4/checkpoint/stuckJeepTyre{k+1}" for k in range(4)]}],
              children=[obj("stuckJeep", comps=[{"type":"Renderer","mesh":"jeep","color":"#7A7A52"}]), spray]+tyres)
    # The towed jeep stands where the stuck one did, a body of its own on a joint: a
    # chain from the player's rear hitch to its front one, slack until it is pulled taut
    # with the jeeps at most TOW_LENGTH apart.
    hitch=[0,0.6,-2.0]
    towed=obj("objects", shown=False, pos=stuck_pos, rot=[0,yaw,0], comps=[
              {"type":"Joint","bodyA":"Player","bodyB":"Levels/Level4/objects/towedJeep",
               "anchorA":hitch,"anchorB":[0,0.6,2.0],"length":round(TOW_LENGTH-4.0,3)}],
              children=[obj("towedJeep", comps=[
                  {"type":"PhysicsBody","mass":1500,"drag":0.3,"interpolation":1},
                  {"type":"Collider","size":[1.8,1.2,4.0],"center":[0,1.0,0]},
                  {"type":"VehicleController","engineRunning":False},
                  {"type":"Renderer","mesh":"jeep","color":"#7A7A52"}],
                  # The chain's far end: its shackle on the front hitch, 2 m ahead of the middle.
                  children=vehicle_wheels("towedJeep", 0.8, 1.3, 0.4) + [
                      obj("chainHook", pos=[0,0.6,2.0], comps=[{"type":"Renderer","mesh":"chain_end","color":"#6E6E6E"}])])])
    return [stuck, towed,
            obj("attachPoint", pos=attach_pos, rot=[0,yaw,0]),
            obj("AttachInst", shown=False, comps=[{"type":"Text","text":"The jeep is on the chain: pull it out gently"}])]

def player_towing():
    """Children of the player's jeep for the towing: hidden until the jeep is attached. The
    cut-away rides beside the jeep, framing both on the chain however fast they go off."""
    between=[0,0.9,-TOW_LENGTH/2]
    cam_pos=[9.0,3.5,-TOW_LENGTH/2]
    return [obj("chain", shown=False, pos=[0,0.6,-2.0], comps=[{"type":"Renderer","mesh":"chain","color":"#6E6E6E"}]),
            obj("cam4", shown=False, pos=cam_pos, rot=look_at(cam_pos,between), comps=[{"type":"Camera","depth":10}])]

def player_objects():
    """Children added to the player's jeep."""
    return [obj("jeepBox", shown=False, pos=[0,1.2,-1.4], comps=[{"type":"Renderer","mesh":"boxes","color":"#C8A050"}])] + player_towing()

# --- Fifth level: the driver walks from his house down to the road. ---
DRIVER5 = (14.0, 10.0)
def level5_objects():
    path=[(9.0,0,14.0),(6.0,0,20.0),(3.0,0,26.0),(2.5,0,32.0)]
    driver=character("Level5_driver", [DRIVER5[0],0,DRIVER5[1]], ["walk"], path, beside=True, speed=1.4)
    return [obj("driverScene", comps=[{"type":"Level5","driver":"Levels/Level5/driverScene/Level5_driver",
                "man1st":"Levels/Level5/driverScene/man1st","man2nd":"Levels/Level5/driverScene/man2nd"}],
                children=[*driver,
                          *character("man1st", [4.0,0,30.0], ["walk"]),
                          *character("man2nd", [4.0,0,30.0], ["walk"], shown=False)])]

def opening_shot(n):
    """The opening camera's keys (time, position, target) in the level's frame, or None."""
    if n==2:
        # Beside the carrier as he brings the box to the jeep's tail.
        (x,z),path,speed,since=CARRIER2
        keys=[]
        for k in range(0,49):
            t=k*0.5
            px,pz=walked((x,z), path, speed, t-since)
            keys.append((t,[px+7.0,4.5,pz-6.0],[px,1.0,pz]))
        return keys
    if n==3:
        # From the track, the woodcutter among his trees.
        wx,wz=WOODMAN3
        mid=[wx-2.0,1.5,wz-3.0]
        return [(0.0,[0.0,5.0,wz-24.0],mid), (7.0,[-1.0,5.0,wz-18.0],mid)]
    if n==4:
        # At the stuck jeep in the mud, its wheels spinning.
        f,length=zone_at(4, "JeepAttach")
        (x,z),yaw=on_route(4, f, length/2+2.0)
        return [(0.0,[x+9.0,4.0,z-8.0],[x,0.8,z]), (9.0,[x+7.0,3.5,z+6.0],[x,0.8,z])]
    if n==5:
        dx,dz=DRIVER5
        return [(0.0,[dx-8.0,4.0,dz-6.0],[dx,1.2,dz]), (8.0,[dx-9.0,4.0,dz+2.0],[dx,1.2,dz])]
    return None

def opening(n, root):
    """Components and children added to level n's opening cutscene root `root`."""
    if n==2: return level2_opening(root)
    return [], []

def objects(n):
    """Objects added to level n's group."""
    return {2:level2_objects, 3:level3_objects, 4:level4_objects, 5:level5_objects}.get(n, lambda: [])()

def controller_fields():
    """Fields of the level controller (GamePlay) this content wires."""
    return {"woodman":"Levels/Level3/woodman",
            "cam4":"Player/cam4","attachPoint":"Levels/Level4/attachPoint","AttachInst":"Levels/Level4/AttachInst",
            "checkpoint":"Levels/Level4/checkpoint","chain":"Player/chain","objects":"Levels/Level4/objects"}
