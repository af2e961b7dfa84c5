"""Story content of the eighth level's doctors and ambulances, the tenth level's broken-down jeep and mechanic.

Each hook is called by make_sample_scene.py for every level n (1 to 10). Positions are in
the level group's frame (the track starts at its origin and heads along +z)."""
import math
from scene_parts import *
from tracks import on_route

# --- Eighth level -------------------------------------------------------------------

PICK8 = 0.12          # the "doctorPick" zone's place on the route
# The second doctor's seat step is a fixed local point of the doctors' group, so the group
# sits where that point lands on the jeep's back seat.
SEAT8_LOCAL = (-329.111, 9.875305, -469.56)
AMBULANCE_STEP = 6.0  # metres between route waypoints
AMBULANCES = {1: (20.0, 45), 2: (30.0, 50)}  # x of the route, waypoint count (index 44 ends the first)
# The second ambulance stops at a zone near this waypoint and lets its doctor out; the
# first drives to its end point (waypoint 44), where the level controller holds it.
STOP_AT = {2: 35}

def _level8():
    # Clear of the zone (8 m long): the jeep put there must not enter it again.
    (x, z), yaw = on_route(8, PICK8, 12.0)
    out=[obj("docterPickPoss", pos=[round(x,3),0.0,round(z,3)], rot=[0.0,round(yaw,3),0.0])]
    # The jeep stands on the marker facing along the route; the seat is its right back one.
    r=math.radians(yaw)
    seat=(x+0.45*math.cos(r)-1.2*math.sin(r), 0.8, z-0.45*math.sin(r)-1.2*math.cos(r))
    group=[seat[i]-SEAT8_LOCAL[i] for i in range(3)]
    local=lambda px,py,pz: [round(px-group[0],4), round(py-group[1],4), round(pz-group[2],4)]
    kids=[]
    for name,(sx,sz),(tx,tz) in (("doctor1",(4.2,-0.8),(1.9,-0.6)),("doctor2",(3.6,0.5),(1.8,0.5)),("doctor3",(4.0,1.8),(1.9,1.5))):
        kids += character(name, local(x+sx,0,z+sz), ("doctor",), [tuple(local(x+tx,0,z+tz))], beside=True, colour="#F0F0F0")
    out.append(obj("pick_doctor", pos=[round(v,6) for v in group], children=kids))
    # It sees the doctors walk to the jeep, then turns (to the story's fixed angles) after
    # the second ambulance driving off up its route.
    cam8=[round(x+16,3),4.0,round(z-12,3)]
    out.append(obj("Cam8", shown=False, pos=cam8, rot=look_at(cam8,[x+2.0,1.0,z+0.3]), comps=[{"type":"Camera","depth":10}]))
    out.append(obj("object_2_8", shown=False, pos=[round(x-14,3),0.0,round(z+30,3)], comps=[{"type":"Renderer","mesh":"smoke","color":"#505050"}]))
    out.append(obj("unfiredTree", pos=[round(x-14,3),0.0,round(z+30,3)], comps=[{"type":"Renderer","mesh":"tree","color":"#2E7D32"}]))
    out.append(obj("firedTree", shown=False, pos=[round(x-14,3),0.0,round(z+30,3)], comps=[{"type":"Renderer","mesh":"tree_fire","color":"#E65100"}]))
    stops=[]
    for a,(ax,count) in AMBULANCES.items():
        route=[obj(f"wp{k+1}", pos=[ax, 0.0, round(z+10+AMBULANCE_STEP*k,3)]) for k in range(count)]
        out.append(obj(f"ambulence{a}_route", children=route))
        riders=[]
        if a in STOP_AT:
            riders.append(obj(f"backDoor{a}", pos=[0.0,1.2,-2.5], comps=[anim(["door"], enabled=False),{"type":"Renderer","mesh":"door","color":"#F4F4F4"}]))
            doctor,=character(f"ambulanceDoctor{a}", [0.0,0.9,-1.6], ("doctor",), colour="#F0F0F0")
            doctor["components"].insert(1,{"type":"PathFollower","enabled":False,"speed":1.4,
                "waypoints":[f"Levels/Level8/ambulanceStops/stopAmbulence{a}/doctorWalk{a}/p{k}" for k in (1,2)]})
            riders.append(doctor)
        out.append(obj(f"ambulence{a}", tag="ambulence", pos=[ax,0.0,round(z+4,3)], comps=[
            {"type":"PhysicsBody","mass":1800,"drag":0.3,"interpolation":1},
            {"type":"Collider","size":[2.2,2.0,5],"center":[0,1.4,0]},
            {"type":"VehicleController","topSpeed":50},
            {"type":"AiDriver","route":f"Levels/Level8/ambulence{a}_route"},
            {"type":"Renderer","mesh":"ambulance","color":"#F4F4F4"}],
            children=vehicle_wheels(f"ambulence{a}", 0.9, 1.8, 0.4) + riders))
        if a not in STOP_AT: continue
        sz=z+10+AMBULANCE_STEP*STOP_AT[a]
        # The zone lies across the route; the doctor steps out beside the ambulance.
        stops.append(obj(f"stopAmbulence{a}", pos=[ax,0.0,round(sz,3)], comps=[
            {"type":"Collider","trigger":True,"size":[8.0,4.0,6.0],"center":[0,2.0,0]},
            {"type":"StopAmbulence","ambulenceBackDoor":f"Levels/Level8/ambulence{a}/backDoor{a}",
             "ambulence_Doctor":f"Levels/Level8/ambulence{a}/ambulanceDoctor{a}"}],
            children=[obj(f"doctorWalk{a}", children=[obj("p1", pos=[-3.0,0.0,-6.0]), obj("p2", pos=[-8.0,0.0,-4.0])])]))
    # Kept apart from the level's own zones: these react to ambulances, not the jeep.
    out.append(obj("ambulanceStops", children=stops))
    return out

# --- Tenth level --------------------------------------------------------------------

PICK10 = 0.24  # the "mechanicPick" zone's place on the route
MECHANIC_SCENE_SECONDS = 34.0

def mechanic_shot(x, z, shop):
    """The mechanic walks from his shop's door to the held jeep over 12 s: the camera keeps
    him in the picture from the track's side, then circles the jeep with him at it."""
    door=(shop[0]-2, shop[2]); stop=(x+1.5, z)
    keys=[]
    for k in range(0,13):
        f=k/12.0
        px,pz=door[0]+(stop[0]-door[0])*f, door[1]+(stop[1]-door[1])*f
        keys.append((float(k), [px-4.0, 4.0, pz-10.0], [px,1.0,pz]))
    keys.append((20.0, [x-9.0, 4.5, z-6.0], [x+0.7,1.0,z]))
    keys.append((MECHANIC_SCENE_SECONDS, [x-8.0, 4.5, z+8.0], [x+0.7,1.0,z]))
    return shot("./cam10_2", keys)

def _level10_opening():
    (x, z), yaw = on_route(10, PICK10, 10.0)
    shop=[round(x+12,3),0.0,round(z+4,3)]
    scene_end=[MECHANIC_SCENE_SECONDS, gp_call("GamePlay.skip")]
    cut=obj("CutScene10_2", shown=False, comps=[{"type":"DirectedScene","duration":MECHANIC_SCENE_SECONDS,
            "tracks":[mechanic_shot(x, z, shop),
                      ["./mechanicWalk",[0,[shop[0]-2,0,shop[2]],[0,-90,0]],[12,[x+1.5,0,z],[0,-90,0]],[MECHANIC_SCENE_SECONDS,[x+1.5,0,z],[0,-90,0]]]],
            "signals":[scene_end]}],
        children=[obj("cam10_2",comps=[{"type":"Camera","depth":10}]),
                  obj("mechanicWalk",comps=[{"type":"Renderer","mesh":"person","color":"#1565C0"}]),
                  skip_button("SkipMid10","GamePlay.skip")])
    return [cut,
            obj("pickMechanic", pos=[round(x,3),0.0,round(z,3)], rot=[0.0,round(yaw,3),0.0]),
            obj("driver", shown=False, pos=[-10.0,0.0,180.0], comps=[{"type":"Renderer","mesh":"person","color":"#6B4226"}]),
            obj("mechanic_shop", pos=shop, comps=[{"type":"Renderer","mesh":"shop","color":"#A0522D"}]),
            obj("FLdoor", pos=[shop[0]-2,0.0,shop[2]], rot=[0,65,0], comps=[{"type":"Renderer","mesh":"door","color":"#556B2F"}]),
            obj("checkpoint10", shown=False, pos=[-12.0,0.0,190.0], comps=[{"type":"Renderer","mesh":"marker","color":"#FFD23F"}])]

# The other jeep's road runs beside the track, past its bank, so the breakdown does not block
# the player; at its easy pace it is still ahead of the player's jeep, in the drive camera's
# picture, when it lurches (from 11 s) and breaks down (15.8 s).
JEEP10_X = -8.0
JEEP10_KMH = 20.0

def _jeep10():
    route=[obj(f"wp{k+1}", pos=[JEEP10_X,0.0,20.0+30.0*k]) for k in range(8)]
    return [obj("jeep10_route", children=route),
            obj("jeep10", pos=[JEEP10_X,0.0,6.0], comps=[
                {"type":"PhysicsBody","mass":1500,"drag":0.3,"interpolation":1},
                {"type":"Collider","size":[1.8,1.2,4.0],"center":[0,1.0,0]},
                {"type":"VehicleController","topSpeed":60},
                {"type":"AiDriver","route":"Levels/Level10/jeep10_route","cruiseSpeed":JEEP10_KMH},
                {"type":"Renderer","mesh":"jeep","color":"#8A2D2D"}],
                children=vehicle_wheels("jeep10", 0.8, 1.3, 0.4))]

def opening_shot(n):
    """The opening camera's keys (time, position, target) in the level's frame, or None."""
    if n==10:
        # Behind the other jeep as it sets off up its own road.
        x=JEEP10_X
        return [(0.0,[x+9.0,5.0,-8.0],[x,1.0,8.0]), (4.0,[x+9.0,5.0,2.0],[x,1.0,22.0]), (8.0,[x+9.0,5.0,22.0],[x,1.0,44.0])]
    return None

def opening(n, root):
    """Components and children added to level n's opening cutscene root `root`."""
    return [], []

def objects(n):
    """Objects added to level n's group."""
    if n==8: return _level8()
    if n==10: return _level10_opening() + _jeep10()
    return []

def player_objects():
    """Objects carried on the player's jeep."""
    # The doctors' and the mechanic's seats (they are seated in them by the scene tool).
    return [obj("Jeep_doctor", shown=False, pos=[0,0.8,-1.2]),
            obj("mechanicHolder", shown=False, pos=[0.45,0.8,-0.1])]

def controller_fields():
    """Fields of the level controller (GamePlay) this content wires."""
    l8="Levels/Level8/"; l10="Levels/Level10/"
    return {"Cam8":l8+"Cam8","docterPickPoss":l8+"docterPickPoss","pick_doctor":l8+"pick_doctor",
            "doctor1":l8+"pick_doctor/doctor1","doctor2":l8+"pick_doctor/doctor2","doctor3":l8+"pick_doctor/doctor3",
            "Jeep_doctor":"Player/Jeep_doctor","object_2_8":l8+"object_2_8","firedTree":l8+"firedTree","unfiredTree":l8+"unfiredTree",
            "ambulence1":l8+"ambulence1","ambulence2":l8+"ambulence2",
            "jeep10":l10+"jeep10","pickMechanic":l10+"pickMechanic","CutScene10_2":l10+"CutScene10_2",
            "mechanicHolder":"Player/mechanicHolder","driver":l10+"driver","mechanic_shop":l10+"mechanic_shop",
            "checkpoint10":l10+"checkpoint10","FLdoor":l10+"FLdoor"}
