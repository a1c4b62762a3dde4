"""Station template generator: short descriptions in, voxel station templates out."""
