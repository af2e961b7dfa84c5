"""The ten levels' tracks: each route (local x, z in metres from its start marker) and the
zones along it, and the one helper that finds a point on a route."""
import math

# Each level's route and the zones on it: (tag, fraction along the route, length along it, width).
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

def route(n):
    """Level n's waypoints."""
    return TRACKS[n][0]

def zones(n):
    """Level n's zones: (tag, fraction, length, width)."""
    return TRACKS[n][1]

def route_length(n):
    points=route(n)
    return sum(math.dist(points[i],points[i+1]) for i in range(len(points)-1))

def on_route(n, fraction, ahead=0.0, side=0.0):
    """The point `ahead` metres past `fraction` of level n's route, `side` metres to its
    right, and the route's heading there (degrees about y): ((x, z), heading)."""
    points=route(n)
    d=(fraction+ahead/route_length(n))*route_length(n)
    segs=[(points[i],points[i+1]) for i in range(len(points)-1)]
    for k,(a,b) in enumerate(segs):
        l=math.dist(a,b)
        if d<=l or k==len(segs)-1:
            t=min(d/l,1.0)
            x,z=a[0]+(b[0]-a[0])*t, a[1]+(b[1]-a[1])*t
            yaw=math.degrees(math.atan2(b[0]-a[0], b[1]-a[1]))
            r=math.radians(yaw)
            return (x+side*math.cos(r), z-side*math.sin(r)), yaw
        d-=l

def route_position(n, fraction, ahead=0.0, side=0.0, y=0.0):
    """on_route's point as a scene position [x, y, z], to the millimetre."""
    (x,z),_=on_route(n, fraction, ahead, side)
    return [round(x,3), y, round(z,3)]

def zone_at(n, tag):
    """Route fraction of level n's first zone tagged `tag`, and its length along the route."""
    for t,f,length,_width in zones(n):
        if t==tag: return f,length
    raise KeyError(f"level {n} has no {tag} zone")
