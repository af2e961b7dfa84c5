"""Story content of the sixth level's bus and passengers, the seventh level's trains, the eighth level's falling plane.

Each hook is called by make_sample_scene.py for every level n (1 to 10)."""
import math
from scene_parts import *
from tracks import on_route, route_position

PICK6_AT = 0.32  # the "pick" zone's place on the sixth level's route
HEADING6 = on_route(6, PICK6_AT)[1]
_d = (math.sin(math.radians(HEADING6)), math.cos(math.radians(HEADING6)))  # along the route
_r = (_d[1], -_d[0])                                                      # to its right

def _on_route6(ahead, right=0.0):
    return route_position(6, PICK6_AT, ahead, right)

TARGET6 = _on_route6(8.0)   # where the held jeep is put for the transfer
# The transfer's last move leaves it where it stands: the passengers who sat down in it
# stay in its seats.
FINAL6 = TARGET6

def _jeep6(right, ahead, y=0.0):
    """A point right and ahead (metres) of the jeep held for the transfer, level frame."""
    return [round(TARGET6[0] + _r[0]*right + _d[0]*ahead, 3), y, round(TARGET6[2] + _r[1]*right + _d[1]*ahead, 3)]
# The transfer's last move takes the jeep to the ground point (243.22, 82.19) of the
# world, so the sixth level is laid out around that point.
GROUP6 = [round(243.22 - FINAL6[0], 3), 0.0, round(82.19 - FINAL6[2], 3)]
# The passengers' seat moves are given in a frame set so that the second girl's seat move
# ends in the jeep's front passenger seat, the one no seat group takes during the transfer
# (the back bench's riders show from 16.67 s). The wood carrier's ends in a frame of his own,
# on the left of the jeep's rear bench, where he rides on once the transfer is over.
GIRL2_SEAT = (-365.252, -7.134, -251.888)
WOOD_SEAT = (-365.458, -7.39, -245.429)
SEAT_HEIGHT = 0.8  # a seated rider's origin above the jeep's
_girl2_at = _jeep6(0.45, -0.1, SEAT_HEIGHT)
SEATS6 = [round(_girl2_at[0] - GIRL2_SEAT[0], 3), round(SEAT_HEIGHT - GIRL2_SEAT[1], 3), round(_girl2_at[2] - GIRL2_SEAT[2], 3)]
_wood_at = _jeep6(-0.45, -1.6, SEAT_HEIGHT)  # the seat the scene tool gives dumper_last_1
WOOD6 = [round(_wood_at[0] - SEATS6[0] - WOOD_SEAT[0], 3), round(SEAT_HEIGHT - SEATS6[1] - WOOD_SEAT[1], 3),
         round(_wood_at[2] - SEATS6[2] - WOOD_SEAT[2], 3)]
# The logs he brings lie beside the jeep's right front, clear of the walk round its tail.
LOGS6 = _jeep6(2.5, 1.5)

def group_position(n):
    """Where level n's group stands in the world, when not the default."""
    return GROUP6 if n == 6 else None

BUS6_RIGHT = 10.0

def _mud_part(name, pos, colour, mesh):
    return obj(name, pos=pos, comps=[{"type":"Renderer","mesh":mesh,"color":colour},
        {"type":"ColorChanger","startAlbedoColor":colour,"endAlbedoColor":"#5A3E2B",
         "startEmissionColor":[0,0,0,1],"endEmissionColor":[0.08,0.05,0.02,1],"duration":4}])

def _seat_frame(p):
    """A point of the level's frame in the passengers' frame."""
    return [round(p[0] - SEATS6[0], 3), round(p[1] - SEATS6[1], 3), round(p[2] - SEATS6[2], 3)]

def _wood_frame(p):
    """A point of the level's frame in the wood carrier's frame."""
    q = _seat_frame(p)
    return [round(q[0] - WOOD6[0], 3), round(q[1] - WOOD6[1], 3), round(q[2] - WOOD6[2], 3)]

def level6_objects():
    # Clear of the "pick" zone (16 m wide), which only the jeep may enter.
    bus_at = _jeep6(BUS6_RIGHT, 0.0)
    door = _jeep6(BUS6_RIGHT-1.3, 1.5)  # the bus door, on the side facing the road
    jeep_side = _jeep6(-1.6, -1.0)  # beside the jeep's left door
    bus = obj("bus", pos=bus_at, rot=[0.0, round(HEADING6, 3), 0.0], comps=[
        {"type":"PhysicsBody","mass":9000,"drag":0.3,"interpolation":1},
        {"type":"Collider","size":[2.6,2.7,10.0],"center":[0,1.85,0]},
        {"type":"VehicleController","topSpeed":40}],
        children=vehicle_wheels("bus", 1.1, 3.8, 0.5) + [_mud_part("mudBus1", [0,1.6,0], "#D8B24A", "bus_body"),
                  _mud_part("mudBus2", [0,3.0,0], "#E6E6E6", "bus_roof"),
                  _mud_part("mudBus3", [0,0.5,0], "#3A3A3A", "bus_skirt"),
                  obj("busdoor", pos=[-1.3,1.2,1.5], comps=[anim([], enabled=False),{"type":"Renderer","mesh":"door","color":"#D8B24A"}]),
                  obj("backSit_6_bus", pos=[0,1.6,-2.5], comps=[{"type":"Renderer","mesh":"passengers","color":"#D9A066"}]),
                  obj("dumpersit_6_bus", pos=[0,2.5,-3.0], comps=[{"type":"Renderer","mesh":"passengers","color":"#D9A066"}])])
    people = []
    for k,(name,lead) in enumerate([("woodDroper",0.0),("girl1",0.8),("girl2",1.6),("man1",2.4),("man1_1",3.2)]):
        start = [door[0] - _r[0]*0.5 + _d[0]*lead, 0.0, door[2] - _r[1]*0.5 + _d[1]*lead]
        mid = _jeep6(1.5, -4.0 - 0.3*k)   # round the jeep's tail
        end = [jeep_side[0] - _d[0]*(k*0.6), 0.0, jeep_side[2] - _d[1]*(k*0.6)]
        # Each path is a sibling, so it stays put while its walker moves.
        frame = _wood_frame if name == "woodDroper" else _seat_frame
        walker = character(name, frame(start), ("walk",), [frame(mid), frame(end)], beside=True, speed=1.2)
        people += walker if name != "woodDroper" else [obj("woodDroper6", pos=WOOD6, children=walker)]
    people.append(obj("wood", pos=_seat_frame(LOGS6),
                      comps=[anim([], enabled=False), {"type":"Renderer","mesh":"logs","color":"#8B5A2B"}]))
    return [bus,
            obj("targtPos1", pos=TARGET6, rot=[0.0, round(HEADING6, 3), 0.0]),
            obj("busPassengers6", pos=SEATS6, children=people),
            obj("chekpoint6_2", shown=False, pos=_on_route6(40.0), rot=[0.0, round(HEADING6, 3), 0.0],
                comps=[{"type":"Renderer","mesh":"gate","color":"#F2C14E"}]),
            # The transfer's cameras; at its end its camera gives way to the drive camera
            # while the scene stays shown and the transfer's own steps release the jeep.
            obj("timeline6_2", shown=False, pos=TARGET6,
                comps=[dict(directed(30.0, "./cam6_2"), tracks=[transfer_shot6()],
                           hideAtEnd=["./cam6_2", "./SkipMid6", "Levels/Level6/busPassengers6"])],
                children=[obj("cam6_2", comps=[{"type":"Camera","depth":10}]), skip_button("SkipMid6", "GamePlay.skip")])]

# When the transfer's scene ends the passengers have got in (they ride on as the jeep's
# seat groups) and the wood is loaded: the scene's people go with its camera.
def transfer_shot6():
    """From behind the jeep's left, high: the bus door, the walk round the jeep's tail and
    the jeep's seats in one picture, moving in a little as the passengers come."""
    rel=lambda p: [p[0]-TARGET6[0], p[1], p[2]-TARGET6[2]]
    look=rel(_jeep6(2.5, -1.0, 1.0))
    return shot("./cam6_2", [(0.0, rel(_jeep6(-9.0, -10.0, 7.0)), look), (30.0, rel(_jeep6(-7.0, -8.0, 6.0)), look)])

# The seventh level's train cars roll in along two rails beside the last straight, 11.6 m and
# 8 m right of its middle (past the track's bank), by the mud's far end: the first car's
# move at 56 s and the second's at 58.6 s come as the jeep ploughs through the last mud,
# so both end ahead of it, side by side. Each car's end position is given in a
# frame of its own: the first's point (-442.061, 10.84, -159.745) and the second's
# (-442.103, 10.815, -160.245) are where they end.
TRAIN7_END = (148.0, 505.0)
RAIL7_GAP = 3.6  # between the two rails
# The rails' sign stands on the ground beside their middle: the cars' frames hang from it,
# so they roll at the ground's height there, the rails lying level.
SIGN7 = [TRAIN7_END[0] + RAIL7_GAP + 3.0, 0.0, TRAIN7_END[1] - 16.0]

def _train_frame(end, car_end):
    return [round(end[0] - car_end[0] - SIGN7[0], 3), round(-car_end[1], 3), round(end[1] - car_end[2] - SIGN7[2], 3)]

CAR7_1 = (-442.061, 10.84, -159.745)
CAR7_2 = (-442.103, 10.815, -160.245)
TRAINS7 = _train_frame((TRAIN7_END[0] + RAIL7_GAP, TRAIN7_END[1]), CAR7_1)
TRAINS7_2 = _train_frame((TRAIN7_END[0], TRAIN7_END[1] - 0.5), CAR7_2)

# Each car is solid: a kinematic body the tween moves, pushing whatever stands in its way.
def train_car(name, pos, colour):
    return obj(name, pos=pos, comps=[
        {"type":"PhysicsBody","mass":20000,"kinematic":True},
        {"type":"Collider","size":[2.8,3.4,6.6],"center":[0,1.7,0]},
        {"type":"Renderer","mesh":"train_car","color":colour}])

def level7_objects():
    return [obj("rails7", pos=SIGN7, comps=[{"type":"Renderer","mesh":"signpost","color":"#E8D5B7"}], children=[
        obj("trains7", pos=TRAINS7, children=[train_car("trainleft_1", [CAR7_1[0], CAR7_1[1], round(CAR7_1[2] - 25.0, 3)], "#7D2E2E")]),
        obj("trains7_2", pos=TRAINS7_2, children=[train_car("trainleft_2", [CAR7_2[0], CAR7_2[1], round(CAR7_2[2] - 32.0, 3)], "#2E4E7D")])])]

def level8_objects():
    """The plane, 25 m right of the route; its loose parts are held until the story lets them go."""
    fixed = [("fuselage", [0,1.5,0]), ("cockpit", [0,1.8,4.5])]
    loose = [("tail", [0,3.5,-5.5]), ("wingL", [-4.5,3.0,0.5]), ("wingR", [4.5,3.0,0.5]),
             ("engineL", [-3.0,2.2,1.5]), ("engineR", [3.0,2.2,1.5])]
    parts = [obj(f"PlanChild{k+1}", pos=p, comps=[{"type":"Renderer","mesh":"plane_"+m,"color":"#B0B8C0"}]) for k,(m,p) in enumerate(fixed)]
    for k,(m,p) in enumerate(loose):
        parts.append(obj(f"PlanChild{k+3}", pos=p, comps=[
            {"type":"PhysicsBody","mass":400,"drag":0.2,"kinematic":True},
            {"type":"Collider","size":[1.5,0.6,1.5],"center":[0,0,0]},
            {"type":"Renderer","mesh":"plane_"+m,"color":"#B0B8C0"}]))
    return [obj("plane8", pos=PLANE8, rot=[0.0,30.0,0.0], children=parts)]

PLANE8 = [25.0, 0.0, 60.0]

def opening_shot(n):
    """The opening camera's keys (time, position, target) in the level's frame, or None."""
    if n==6:
        # At the bus, before it sinks into the mud ahead.
        b=_jeep6(BUS6_RIGHT, 0.0, 1.5)
        return [(0.0,[b[0]-_r[0]*10-_d[0]*8, 5.0, b[2]-_r[1]*10-_d[1]*8], b),
                (10.0,[b[0]-_r[0]*11+_d[0]*4, 5.0, b[2]-_r[1]*11+_d[1]*4], b)]
    if n==7:
        # The train cars waiting on their rails by the last bend, seen from the track.
        x,z=TRAIN7_END
        t=[x, 1.5, z-29.0]
        return [(0.0,[x-22.0,5.0,z-52.0],t), (7.5,[x-20.0,5.0,z-38.0],t)]
    if n==8:
        # The plane by the track, and its parts falling away from 5 s.
        p=[PLANE8[0], 2.0, PLANE8[2]]
        return [(0.0,[p[0]-16.0,6.0,p[2]-14.0],p), (9.0,[p[0]-18.0,6.0,p[2]-6.0],p)]
    return None

def opening(n, root):
    """Components and children added to level n's opening cutscene root `root`."""
    return [], []

def objects(n):
    """Objects added to level n's group."""
    return {6: level6_objects, 7: level7_objects, 8: level8_objects}.get(n, lambda: [])()

def player_objects():
    """Objects carried on the player's jeep."""
    return [obj("backSit_6_jeep", shown=False, pos=[0,SEAT_HEIGHT,-0.9], comps=[{"type":"Renderer","mesh":"passengers","color":"#D9A066"}])]

def controller_fields():
    """Fields of the level controller (GamePlay) this content wires."""
    l6, l7, l8 = "Levels/Level6", "Levels/Level7", "Levels/Level8"
    seats = f"{l6}/busPassengers6"
    return {"bus": f"{l6}/bus", "mudBus": [f"{l6}/bus/mudBus{k}" for k in (1,2,3)],
            "busdoor": f"{l6}/bus/busdoor", "targtPos1": f"{l6}/targtPos1", "chekpoint6_2": f"{l6}/chekpoint6_2",
            "timeline6_2": f"{l6}/timeline6_2",
            "backSit_6_bus": f"{l6}/bus/backSit_6_bus", "backSit_6_jeep": "Player/backSit_6_jeep",
            "dumpersit_6_bus": f"{l6}/bus/dumpersit_6_bus", "dumpersit_6_jeep": "Player/dumpersit_6_jeep",
            "woodDroper": f"{seats}/woodDroper6/woodDroper", "girl1": f"{seats}/girl1", "girl2": f"{seats}/girl2",
            "man1": f"{seats}/man1", "man1_1": f"{seats}/man1_1", "wood": f"{seats}/wood",
            "trainleft_1": f"{l7}/rails7/trains7/trainleft_1", "trainleft_2": f"{l7}/rails7/trains7_2/trainleft_2",
            "PlanChild": [f"{l8}/plane8/PlanChild{k}" for k in range(1, 8)]}
