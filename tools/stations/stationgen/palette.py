"""Biome palettes: a colour per material role, and the architecture each biome builds."""


class Palette:
    def __init__(self, biome, table):
        self.biome = biome
        self.label = table.get("label", biome)
        self.colours = dict(table["colours"])
        self.style = dict(table.get("style", {}))
        self.prefix = biome.capitalize()

    def material(self, role):
        if role not in self.colours:
            raise KeyError(f"biome {self.biome} has no colour for role {role}")
        return f"{self.prefix}_{role}"

    def styled(self, key, default=None):
        return self.style.get(key, default)
