"""The entity that names a scene's music track, shared by the scene scripts.

Scenes that name the same track keep it playing from one to the next (the five levels of a
stage); a scene without one (the loading screen) leaves the music as it is.
"""

# Each stage's track, by the scene prefix its levels use in the build list.
STAGE_TRACKS = {
    "UnderWaterKingdom": "underwater",
    "SunnyForest": "sunnyforest",
    "DrLockesCircus": "circus",
    "DarkForest": "darkforest",
    "BeachCliffs": "beachcliffs",
}


def music_component(track):
    return {"type": "SceneMusic", "Track": f"music/{track}.json"}


def music_entity(track):
    return {"name": "Music", "components": [music_component(track)]}
