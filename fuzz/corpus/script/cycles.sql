SELECT 1 FROM R;
{$IFDEF FUZZ}
INPUT 'ring.sql';
{$ENDIF}
INPUT 'ek.sql';
INPUT './self.sql';
