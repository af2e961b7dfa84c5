"""Story content of the eighth level's doctors and ambulances, the tenth level's broken-down jeep and mechanic.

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
