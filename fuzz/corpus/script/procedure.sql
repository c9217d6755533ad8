SET TERM ^ ;
CREATE PROCEDURE P (A INTEGER) RETURNS (B INTEGER) AS
BEGIN
  B = :A * 2; /* a comment; with the terminator ^ inside */
  SUSPEND;
END^
SET TERM ; ^
EXECUTE PROCEDURE P(3);
