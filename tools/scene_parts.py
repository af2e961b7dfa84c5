"""Building blocks shared by the scene generators: objects, buttons, characters, directed
scenes, and the writer that keeps each vector on one line of the JSON."""
import json, math
def obj(name, shown=True, tag=None, pos=None, rot=None, scale=None, comps=None, children=None):
    o={"name":name}
    if tag: o["tag"]=tag
    if not shown: o["shown"]=False
    t={}
    if pos is not None: t["position"]=pos
    if rot is not None: t["rotation"]=rot
    if scale is not None: t["scale"]=scale
    if t: o["transform"]=t
    if comps: o["components"]=comps
    if children: o["children"]=children
    return o
def button(handler=None, target="GameController"):
    c={"type":"Button"}
    c["onTap"]=[{"target":target,"handler":handler}] if handler else []
    return c
def look_at(pos, target):
    """Euler angles (degrees) that turn an object at pos, forward +z, toward target."""
    dx,dy,dz=(t-p for p,t in zip(pos,target))
    yaw=math.degrees(math.atan2(dx,dz))
    pitch=math.degrees(math.atan2(-dy,math.hypot(dx,dz)))
    return [round(pitch,2),round(yaw,2),0]
def rect(x,y): return {"type":"UiRect","anchoredPosition":[x,y]}
def loop(clip): return {"type":"AudioSource","clip":clip,"loop":True}

def anim(params, enabled=True):
    c={"type":"AnimationController","parameters":params}
    if not enabled: c["enabled"]=False
    return c
def character(name, pos, params=("walk",), path=(), beside=False, speed=1.4, animating=True,
              colour="#C68642", shown=True, rot=None, kids=()):
    """A character: its animation controller (running unless `animating` is false), with a
    path a path follower switched off until the story sends it, and its model. The path
    lies under the character, or with `beside` next to it so that it stays put while the
    character walks. Returns the objects to add: [character] or [character, path]."""
    comps=[anim(list(params), enabled=animating)]
    children=list(kids)
    beside_path=None
    if path:
        holder="../" if beside else "./"
        comps.append({"type":"PathFollower","enabled":False,"speed":speed,
                      "waypoints":[f"{holder}{name}_path/p{k+1}" for k in range(len(path))]})
        path_obj=obj(f"{name}_path", children=[obj(f"p{k+1}", pos=list(p)) for k,p in enumerate(path)])
        if beside: beside_path=path_obj
        else: children.append(path_obj)
    comps.append({"type":"Renderer","mesh":"person","color":colour})
    who=obj(name, shown=shown, pos=list(pos), rot=rot, comps=comps, children=children or None)
    return [who] if beside_path is None else [who, beside_path]
def walker(name, pos, path_points, params=("walk",), shown=True):
    """A character that walks its authored path once sent; the path lies beside it, so
    it stays put while the character walks. Returns [character, path]."""
    return character(name, pos, params, path_points, beside=True, animating=False, shown=shown)
def shot(cam, keys):
    """A directed scene's camera track: at each (time, position, target) the camera stands
    at position looking at target, both in the scene's frame."""
    return [cam]+[[t, [round(v,3) for v in p], look_at(p, target)] for t,p,target in keys]
def ease_out(f):
    """The tweens' easing: fast start, gentle stop."""
    return 1.0-(1.0-f)*(1.0-f)
def walked(start, path, speed, seconds):
    """Where a walker starting at start (x, z) is after walking its path (x, z points) for seconds."""
    here=tuple(start); left=max(seconds,0.0)*speed
    for p in path:
        leg=math.dist(here,p)
        if left<=leg:
            f=left/leg if leg else 0.0
            return (here[0]+(p[0]-here[0])*f, here[1]+(p[1]-here[1])*f)
        left-=leg; here=tuple(p)
    return here
def gp_call(handler): return {"target":"GameController","handler":handler}
def directed(duration, cam, end_handler=None):
    c={"type":"DirectedScene","duration":duration,
       "tracks":[[cam,[0,[12,6,-14],[15,-30,0]],[duration,[-10,4,12],[10,150,0]]]]}
    if end_handler: c["signals"]=[[duration,gp_call(end_handler)]]
    return c
def skip_button(name, handler):
    # Below the layout switch in the top right corner, clear of it.
    return obj(name, comps=[button(handler), rect(440,330)])

def vehicle_wheels(prefix, x, z, radius):
    """Four ray-cast wheels of a vehicle, centres at (+-x, radius, +-z); the front two steer."""
    return [obj(f"{prefix}Wheel{k}", pos=[sx*x, radius, sz*z], comps=[{"type":"VehicleWheel","radius":radius,"steers":sz>0}])
            for k,(sx,sz) in zip(("FL","FR","RL","RR"), ((-1,1),(1,1),(-1,-1),(1,-1)))]

def story_ground(name, pos, yaw, length, width=16.0):
    """A "storyGround" zone: it only shapes the ground, holding the track at the level's base
    height over it (and 30 m past its ends), so a story laid out there stands on known,
    dry ground. Put under a holder of its own, apart from the zones the jeep drives through."""
    return obj(f"{name}Ground", children=[obj(name, tag="storyGround", pos=pos, rot=[0.0, round(yaw,3), 0.0],
        comps=[{"type":"Collider","trigger":True,"size":[float(width),4.0,float(length)],"center":[0,2.0,0]}])])

def dumps(value, indent=0):
    """JSON one key a line, with every list of plain values (a vector, a colour, a list of
    names) on one line."""
    pad=" "*(indent+1)
    if isinstance(value, dict):
        if not value: return "{}"
        items=[pad+json.dumps(k)+": "+dumps(v, indent+1) for k,v in value.items()]
        return "{\n"+",\n".join(items)+"\n"+" "*indent+"}"
    if isinstance(value, list):
        if all(not isinstance(v, (dict, list)) for v in value):
            return "["+", ".join(json.dumps(v) for v in value)+"]"
        return "[\n"+",\n".join(pad+dumps(v, indent+1) for v in value)+"\n"+" "*indent+"]"
    return json.dumps(value)
def write_json(path, value):
    with open(path,"w") as f: f.write(dumps(value)+"\n")
