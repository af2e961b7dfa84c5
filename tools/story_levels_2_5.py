"""Story content of the second to fifth levels: box loading, the woodcutter and his trees, the stuck jeep and towing, the driver.

Each hook is called by make_sample_scene.py for every level n (1 to 10)."""
from scene_parts import *

def opening(n, root):
    """Components and children added to level n's opening cutscene root `root`."""
    return [], []

def objects(n):
    """Objects added to level n's group."""
    return []

def controller_fields():
    """Fields of the level controller (GamePlay) this content wires."""
    return {}
