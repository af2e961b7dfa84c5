"""Building blocks shared by the scene generators: objects, buttons, walkers, directed scenes."""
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
def rect(x,y): return {"type":"UiRect","anchoredPosition":[x,y]}
def loop(clip): return {"type":"AudioSource","clip":clip,"loop":True}

def anim(params, enabled=True):
    c={"type":"AnimationController","parameters":params}
    if not enabled: c["enabled"]=False
    return c
def walker(name, pos, path_points, params=("walk",), shown=True):
    """A character that walks its authored path once sent."""
    return obj(name, shown=shown, pos=pos, comps=[anim(list(params), enabled=False),
        {"type":"PathFollower","enabled":False,"speed":1.4,"waypoints":[f"./{name}_path/p{k+1}" for k in range(len(path_points))]},
        {"type":"Renderer","mesh":"person","color":"#C68642"}],
        children=[obj(f"{name}_path", children=[obj(f"p{k+1}", pos=list(pt)) for k,pt in enumerate(path_points)])])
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
